#!/usr/bin/env bash
# The Windows program under Wine on a virtual X display: the window opens scaled to the DPI, a wedge
# scanner's keys become exactly one scan right after launch, nothing is collected while another window
# has the focus, the debug output never holds what was typed, and the exit codes.
# Usage: smoke_test.sh <cross build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
display=":$((200 + RANDOM % 500))"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="$display"
export POS_ENGINE_RECORD="Z:${work//\//\\}\\engine.txt" POS_SCAN_RECORD="Z:${work//\//\\}\\scans.txt"
failures=0
fail() {
  echo "FAIL: $*"; failures=$((failures + 1))
  echo "  engine record:"; sed 's/^/    /' "$work/engine.txt" 2>/dev/null
  echo "  exit: $(cat "$work/exit.txt" 2>/dev/null)"
}
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

Xvfb "$display" -screen 0 2048x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { pkill -f "$work" 2>/dev/null; wineserver -k >/dev/null 2>&1; kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

WINEDEBUG=-all wine wineboot -i >/dev/null 2>&1
WINEDEBUG=-all wineserver -w

# A copy of the program with its data folder, so that a run can take a piece away.
cp -r "$build" "$work/app"
program="$work/app/io_brackwell_pos.exe"

launch() { # starts the program; its debug output goes to $work/debug.txt
  : >"$work/engine.txt"; : >"$work/scans.txt"
  (cd "$work/app" && WINEDEBUG=-all,+debugstr timeout 90 wine "$program" >"$work/stdout.txt" 2>"$work/debug.txt"
   echo $? >"$work/exit.txt") &
}
window_of() { timeout 30 xdotool search --sync --onlyvisible --name '^io_brackwell_pos$' 2>/dev/null | head -1; }
wait_exit() { for _ in $(seq 150); do [ -s "$work/exit.txt" ] && break; sleep 0.2; done; cat "$work/exit.txt" 2>/dev/null; }
# Closing as the user does: the window gets WM_CLOSE.
close_program() { WINEDEBUG=-all wine taskkill /IM io_brackwell_pos.exe >/dev/null 2>&1; wait_exit; }
scans() { tr -d '\r' <"$work/scans.txt"; }

# 96 DPI: the first scan right after launch, filtering, Enter alone, focus elsewhere, debug output, exit 0.
rm -f "$work/exit.txt"
launch
win=$(window_of)
check "the window titled io_brackwell_pos opens" test -n "$win"
xdotool windowfocus --sync "$win"
xdotool type --delay 40 'ABC-123'; xdotool key Return
xdotool type --delay 40 'a.b'; xdotool key Return
xdotool key Return
sleep 1
check "two scans, ABC-123 then ab, and nothing for Enter alone" test "$(scans)" = "$(printf 'ABC-123\nab')"
check "the window is (10, 10) 1280 x 720 at 96 DPI" grep -qx 'window 10 10 1280 720' "$work/engine.txt"
check "the plugins register in order" test "$(grep '^register' "$work/engine.txt" | cut -d' ' -f2 | tr '\n' ' ')" = \
  "ConnectivityPlugin FirebaseCorePluginCApi PermissionsPlugin PrintingPlugin ScreenInfoPlugin PdfViewerPlugin UrlLauncherPlugin WindowManagerPlugin "

# Another window in front: what is typed there is not collected.
(cd "$work" && WINEDEBUG=-all exec timeout 60 wine winemine >/dev/null 2>&1) &
notepad=$!
other=$(timeout 30 xdotool search --sync --onlyvisible --name 'Mine' 2>/dev/null | head -1)
xdotool windowfocus --sync "$other"; sleep 0.5
xdotool type --delay 40 'XYZ9'; xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$win"; sleep 0.5
xdotool key Return
sleep 1
check "nothing is collected while another window has the focus" test "$(scans)" = "$(printf 'ABC-123\nab')"
xdotool windowfocus --sync "$other"; xdotool key alt+F4
wait "$notepad" 2>/dev/null

debug=$(tr -d '\r' <"$work/debug.txt")
check "the channel is announced" grep -q 'Channel barcode_listener cr\(\\xc3\\xa9\|é\)\(\\xc3\\xa9\|é\) avec succ' <<<"$debug"
check "the debug output holds no typed character" bash -c '! grep -q "ABC\|XYZ\|in progress: [A-Za-z]\|sending: [A-Za-z]" <<<"$1"' _ "$debug"
check "closing the window exits 0" test "$(close_program "$win")" = 0

# 120 DPI.
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
WINEDEBUG=-all wineserver -w
rm -f "$work/exit.txt"
launch
win=$(window_of)
sleep 1
check "the window is (12, 12) 1600 x 900 at 120 DPI" grep -qx 'window 12 12 1600 900' "$work/engine.txt"
close_program "$win" >/dev/null
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

# A dark system theme starts as well.
WINEDEBUG=-all wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
  /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1
WINEDEBUG=-all wineserver -w
rm -f "$work/exit.txt"
launch
win=$(window_of)
check "AppsUseLightTheme 0 starts" test -n "$win"
close_program "$win" >/dev/null

# Without the application library the engine does not start: exit 1, no window.
mv "$work/app/data/app.so" "$work/app/data/app.so.away"
rm -f "$work/exit.txt"
launch
check "without data\\app.so the program exits 1" test "$(wait_exit)" = 1

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "all runner smoke checks passed"
