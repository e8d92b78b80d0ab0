#!/usr/bin/perl
# Lists the shapes GCC 12 compiles wrongly around a co_await (file:line and the shape) and fails if any:
# - a lambda built in a statement that awaits (the whole full-expression holding the co_await, or the
#   condition of an if, while, switch or for that awaits): destroyed twice, a capture released one time
#   too many;
# - a conditional operator (?:) in such a statement: the object of class type it gives (a QString, a
#   QJsonObject...) is destroyed twice, whatever the branch taken, wherever in the statement it stands. A ?: that gives a number is sound, but is refused alike (a type cannot be read
#   here): either way the choice is made in a statement of its own and its result awaited.
# Comments, string and character literals are blanked first, so a "?" or a "[" in them counts for nothing
# (a digit separator, as in 10'000, is no character literal).
use strict; use warnings;

# The source with comments and the insides of literals replaced by spaces (newlines kept for lines).
sub blanked {
    my ($s) = @_;
    my $blank = sub { my $t = shift; $t =~ s/[^\n]/ /g; $t };
    $s =~ s{
        (//[^\n]*)
      | (/\*.*?\*/)
      | (R"([^(\s]*)\(.*?\)\4")
      | ("(?:\\.|[^"\\\n])*")
      | (?<![0-9A-Za-z_])(?:u8|u|U|L)?('(?:\\.|[^'\\\n])+')
    }{
        defined $1 ? $blank->($1) : defined $2 ? $blank->($2)
      : defined $3 ? 'R"' . $blank->(substr($3, 2, -1)) . '"'
      : defined $5 ? '"' . $blank->(substr($5, 1, -1)) . '"'
      : "'" . $blank->(substr($6, 1, -1)) . "'"
    }gsex;
    return $s;
}

my $bad = 0;
for my $file (@ARGV) {
    open(my $fh, '<', $file) or next; local $/; my $s = <$fh>; close $fh;
    $s = blanked($s);
    my $n = length $s;
    my %told;
    while ($s =~ /\bco_await\b/g) {
        my $at = $-[0];
        # The full-expression around it: back to the statement's start (a ";", "{" or "}" outside any
        # bracket, or the "(" of an if, while, switch or for condition), on to its end.
        my ($start, $open, $depth) = ($at, 0, 0);
        my $condition = 0;
        for ($start = $at - 1; $start >= 0; $start--) {
            my $c = substr($s, $start, 1);
            if ($c =~ /[)\]]/) { $open++ }
            elsif ($c =~ /[(\[]/) {
                if ($open > 0) { $open-- ; next }
                if ($c eq '(' && substr($s, 0, $start) =~ /\b(if|while|switch|for)\s*(constexpr\s*)?$/) { $condition = 1; last }
            }
            elsif ($open == 0 && $c =~ /[;{}]/) { last }
        }
        my $end;
        for ($end = $start + 1; $end < $n; $end++) {
            my $c = substr($s, $end, 1);
            if ($c =~ /[(\[{]/) { $depth++ }
            elsif ($c =~ /[)\]}]/) { last if --$depth < 0 }
            elsif ($c eq ';' && $depth == 0 && !$condition) { last }
        }
        my $stmt = substr($s, $start + 1, $end - $start - 1);
        if ($stmt =~ /\[[^\[\]]*\]\s*(\([^()]*\)\s*)?(mutable\s*)?(->\s*[\w:<>]+\s*)?\{/) {
            my $l = 1 + (substr($s, 0, $start + 1 + $-[0]) =~ tr/\n//);
            if (!$told{"$l lambda"}++) {
                print "$file:$l: a lambda built in a statement that awaits\n"; $bad++;
            }
        }
        if ($stmt =~ /\?/) {
            my $q = $start + 1 + $-[0];
            my $qline = 1 + (substr($s, 0, $q) =~ tr/\n//);
            if (!$told{"$qline cond"}++) {
                print "$file:$qline: a conditional operator (?:) in a statement that awaits\n"; $bad++;
            }
        }
    }
}
exit($bad ? 1 : 0);
