#!/usr/bin/env bash
# Installs the build into a temporary staging folder, as a package build does, and checks what
# lands where: the program in bin/, a valid desktop entry, the 128 × 128 icon under the name the
# entry gives, and valid AppStream metainfo that launches that entry.
# Usage: install_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
stage=$(mktemp -d "${TMPDIR:-/tmp}/tilora-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 ||
  fail "cmake --install: $(cat "$stage.log")"
rm -f "$stage.log"
root="$stage/usr"
desktop="$root/share/applications/tilora.desktop"
icon="$root/share/icons/hicolor/128x128/apps/tilora.png"
metainfo="$root/share/metainfo/example.velliston_interactive.Tilora.metainfo.xml"

[ -x "$root/bin/tilora" ] || fail "no executable usr/bin/tilora"
for file in "$desktop" "$icon" "$metainfo"; do
  [ -f "$file" ] || fail "not installed: ${file#"$stage"/}"
done
unexpected=$(find "$stage" -type f ! -path "$root/bin/tilora" ! -path "$desktop" ! -path "$icon" \
  ! -path "$metainfo")
[ -z "$unexpected" ] || fail "installed more than the game: $unexpected"

desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=tilora' "$desktop" || fail "the desktop entry does not start tilora"
grep -qx 'Icon=tilora' "$desktop" || fail "the desktop entry does not name the icon tilora"
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 128x128" ] || fail "the icon is not a 128 x 128 PNG"
appstreamcli validate --no-net "$metainfo" || fail "the metainfo is not valid"
grep -q '<launchable type="desktop-id">tilora.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch tilora.desktop"
