#!/usr/bin/env bash
# The Windows program as it is handed out: the zip holds one folder Tilora-VERSION with tilora.exe,
# README.txt and LICENSE.txt and nothing else, every entry dated by the release; the texts have
# Windows line ends; its tilora.exe is the release folder's, a 64-bit program without a console
# that needs no DLL beyond Windows' own, without debug sections, whose debug link names the debug
# file beside it in the build folder.
# Usage: windows_zip_test.sh ZIP RELEASE_FOLDER DEBUG_FILE OBJDUMP OBJCOPY RELEASE_EPOCH
set -euo pipefail

zip=$1
release=$2
debug_file=$3
objdump=$4
objcopy=$5
release_epoch=$6

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

folder=$(basename "$release")
names=$(unzip -Z1 "$zip" | tr '\n' ' ')
[ "$names" = "$folder/ $folder/tilora.exe $folder/README.txt $folder/LICENSE.txt " ] ||
  fail "the zip holds: $names"
for name in tilora.exe README.txt LICENSE.txt; do
  unzip -p "$zip" "$folder/$name" | cmp -s - "$release/$name" ||
    fail "the zip's $name is not the release folder's"
done
# zipinfo's times are in the zone of TZ; the zip's are UTC.
release_time=$(TZ=UTC date -d "@$release_epoch" +%Y%m%d.%H%M%S)
times=$(TZ=UTC unzip -Z -T "$zip" | awk '/^[-d]/ { print $7 }' | sort -u)
[ "$times" = "$release_time" ] || fail "the zip's entries are dated $times, not $release_time"

for name in README.txt LICENSE.txt; do
  text=$(unzip -p "$zip" "$folder/$name" | od -An -c | tr -s ' \n' ' ')
  lines=$(unzip -p "$zip" "$folder/$name" | wc -l)
  crlf=$(unzip -p "$zip" "$folder/$name" | grep -c $'\r$' || true)
  [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [[ "$text" == *'\r \n ' ]] ||
    fail "$name has $crlf Windows line ends in $lines lines"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tilora-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
program="$work/tilora.exe"
unzip -p "$zip" "$folder/tilora.exe" >"$program"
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

sections=$("$objdump" -h "$program" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
debug_sections=$(grep '^\.debug' <<<"$sections" || true)
[ -z "$debug_sections" ] || fail "tilora.exe carries debug sections:" $debug_sections
grep -qx '\.text' <<<"$sections" || fail "no code section found in tilora.exe: $sections"
# The debug link: the debug file's name, padding to 4 bytes, then the file's CRC-32.
"$objcopy" --dump-section .gnu_debuglink="$work/link" "$program" "$work/copy" ||
  fail "tilora.exe has no debug link"
link=$(od -An -tx1 "$work/link" | tr -d ' \n')
name_hex=$(printf '%s' "$(basename "$debug_file")" | od -An -tx1 | tr -d ' \n')
[[ "$link" == "$name_hex"00* ]] ||
  fail "the debug link does not name $(basename "$debug_file"): $link"
grep -q '^\.debug_info$' <<<"$("$objdump" -h "$debug_file" | awk '{ print $2 }')" ||
  fail "the debug file $debug_file holds no debug information"
crc=$(gzip -c <"$debug_file" | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')
[ "${link: -8}" = "$crc" ] || fail "the debug link's CRC ${link: -8} is not the debug file's $crc"
echo "windows zip test passed"
