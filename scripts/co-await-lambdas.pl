#!/usr/bin/perl
# Lists every co_await statement that builds a lambda inside its expression (file:line) and fails if any:
# GCC 12 destroys such a lambda twice (a capture released one time too many), so callbacks handed to a
# coroutine are built in a statement of their own.
use strict; use warnings;
my $bad = 0;
for my $file (@ARGV) {
    open(my $fh, '<', $file) or next; local $/; my $s = <$fh>; close $fh;
    $s =~ s{//[^\n]*}{}g;
    while ($s =~ /\bco_await\b/g) {
        my $start = $-[0]; my $i = pos($s); my $depth = 0;
        for (; $i < length $s; $i++) {
            my $c = substr($s, $i, 1);
            if ($c =~ /[(\[{]/) { $depth++ } elsif ($c =~ /[)\]}]/) { $depth-- } elsif ($c eq ';' && $depth <= 0) { last }
        }
        my $stmt = substr($s, $start, $i - $start);
        if ($stmt =~ /\[[^\[\]]*\]\s*(\([^()]*\)\s*)?(mutable\s*)?(->\s*[\w:<>]+\s*)?\{/) {
            my $line = 1 + (substr($s, 0, $start) =~ tr/\n//);
            print "$file:$line\n"; $bad++;
        }
        pos($s) = $start + 8;
    }
}
exit($bad ? 1 : 0);
