#!/usr/bin/env bash
# What the Windows program carries, read from the file: version strings, icon 101, the manifest's
# settings, exactly one export, the engine and the seven plugin libraries among its imports.
# Usage: binary_checks.sh <cross build folder>
set -uo pipefail
exe="$1/io_brackwell_pos.exe"
failures=0
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi; }

resources=$(wrestool -l "$exe")
version=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' | grep -v '^$')
manifest=$(wrestool -x --raw --type=24 "$exe")
objdump=$(x86_64-w64-mingw32-objdump -p "$exe")
exports=$(sed -n '/Export Address Table -- Ordinal Base/,/^$/p' <<<"$objdump" | grep -c '+base\[')
imports=$(grep 'DLL Name:' <<<"$objdump" | awk '{print $3}')

for pair in "FileDescription:io_brackwell_pos" "InternalName:io_brackwell_pos" "ProductName:io_brackwell_pos" \
  "OriginalFilename:io_brackwell_pos.exe" "FileVersion:7.0.30" "ProductVersion:7.0.30"; do
  key=${pair%%:*}; value=${pair#*:}
  check "version $key is $value" bash -c 'grep -A1 -x "$1" <<<"$3" | tail -1 | grep -qx "$2"' _ "$key" "$value" "$version"
done
check "icon group 101" grep -q -- '--type=14 --name=101 ' <<<"$resources"
check "manifest: the invoker's rights, no UI access" grep -q 'level="asInvoker" uiAccess="false"' <<<"$manifest"
check "manifest: per-monitor DPI awareness v2" grep -q '>PerMonitorV2<' <<<"$manifest"
for os in 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
  4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 35138b9a-5d96-4fbd-8e2d-a2440225f93a; do
  check "manifest: supported system $os" grep -q "supportedOS Id=\"{$os}\"" <<<"$manifest"
done
check "exactly one export" test "$exports" = 1
check "the export is the Firebase core plugin's entry point" grep -q 'FirebaseCorePluginCApiRegisterWithRegistrar' <<<"$objdump"
for dll in pos_engine connectivity_plugin permissions_plugin printing_plugin screen_info_plugin pdf_viewer_plugin \
  url_launcher_plugin window_manager_plugin; do
  check "imports $dll.dll" grep -qx "$dll.dll" <<<"$imports"
done
check "a windowed program" grep -q 'Subsystem.*(Windows GUI)' <<<"$objdump"

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "all runner file checks passed"
