#!/usr/bin/env bash
# The Windows program as it is handed out: the zip holds tilora.exe, README.md and LICENSE and
# nothing else; its tilora.exe is the build's, a 64-bit program without a console that needs no
# DLL beyond Windows' own.
# Usage: windows_zip_test.sh ZIP PROGRAM OBJDUMP
set -euo pipefail

zip=$1
program=$2
objdump=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "LICENSE README.md tilora.exe " ] || fail "the zip holds: $names"
unzip -p "$zip" tilora.exe | cmp -s - "$program" || fail "the zip's tilora.exe is not the build's"

headers=$("$objdump" -p "$program")
grep -q '^Magic.*020b' <<<"$headers" || fail "tilora.exe is no 64-bit program (PE32+)"
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "tilora.exe opens a console"
# The system's own libraries, the C runtime msvcrt.dll among them.
windows_own="advapi32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || fail "no imported DLL found in the headers of tilora.exe"
for dll in $dlls; do
  grep -qw -- "$dll" <<<"$windows_own" || fail "tilora.exe needs $dll"
done
echo "windows zip test passed"
