#!/usr/bin/env bash
# Installs the build into a temporary staging folder, as a package build does, and checks the
# tree a Debian packager would ship: exactly the expected files, the program among the games,
# desktop entry and AppStream metainfo valid and named after the AppStream id, a launcher icon of
# the right size in every hicolor folder (the 128-pixel one the window icon, the scalable one the
# same drawing), a manual page that renders without warnings, and the package's changelog of this
# version. When `make package` has built the Debian package of this version, lintian checks it.
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER VERSION PACKAGE_FOLDER
set -euo pipefail
build=$1
source=$2
version=$3
package_folder=$4
stage=$(mktemp -d "${TMPDIR:-/tmp}/tilora-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$stage/install.log")"
root="$stage/root/usr"
app_id=example.velliston_interactive.Tilora
desktop="share/applications/$app_id.desktop"
metainfo="share/metainfo/$app_id.metainfo.xml"
manual="share/man/man6/tilora.6.gz"
changelog="share/doc/tilora/changelog.gz"
icon_sizes=(16 24 32 48 64 128 256)

expected=(games/tilora "$desktop" "$metainfo" "$manual" "$changelog" share/doc/tilora/copyright
  share/icons/hicolor/scalable/apps/tilora.svg)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x$size/apps/tilora.png")
done
installed=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$installed" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "installed files differ from the expected ones:
$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed") || true)"
[ -x "$root/games/tilora" ] || fail "usr/games/tilora is not executable"

desktop-file-validate "$root/$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=tilora' "$root/$desktop" || fail "the desktop entry does not start tilora"
grep -qx 'Icon=tilora' "$root/$desktop" || fail "the desktop entry does not name the icon tilora"
# The name and summary in the game's second language; the window's class (which the end-to-end
# opening compares) for a desktop shell to find the launcher of a running window.
for key in 'Name\[hu\]' 'GenericName\[hu\]' 'Comment\[hu\]' StartupWMClass X-GNOME-SingleWindow; do
  grep -q "^$key=." "$root/$desktop" || fail "the desktop entry has no $key"
done
# Without the network: the web address is the maker's own, which the validator cannot reach.
appstreamcli validate --pedantic --no-net "$root/$metainfo" ||
  fail "the metainfo has errors or warnings"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$root/$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
for element in '<name xml:lang="hu">' '<summary xml:lang="hu">' '<binary>tilora</binary>' \
  '<display_length compare="ge">' '<color type="primary" scheme_preference="light">' \
  '<color type="primary" scheme_preference="dark">'; do
  grep -qF "$element" "$root/$metainfo" || fail "the metainfo has no $element"
done
grep -q "<release version=\"$version\"" "$root/$metainfo" ||
  fail "the metainfo has no release entry for $version"

for size in "${icon_sizes[@]}"; do
  icon="$root/share/icons/hicolor/${size}x$size/apps/tilora.png"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] ||
    fail "the ${size}-pixel icon is $(identify -format '%m %wx%h' "$icon")"
done
cmp -s "$root/share/icons/hicolor/128x128/apps/tilora.png" "$source/artwork/images/icon.png" ||
  fail "the 128-pixel launcher icon is not the window icon"
rsvg-convert -w 128 -h 128 "$root/share/icons/hicolor/scalable/apps/tilora.svg" \
  -o "$stage/scalable.png" || fail "the scalable icon cannot be rendered"
# librsvg draws with cairo, as the artwork tool does, so the two agree but for anti-aliasing.
differing=$(compare -metric AE -fuzz 10% "$stage/scalable.png" "$source/artwork/images/icon.png" \
  null: 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] && ((differing < 64)) ||
  fail "the scalable icon at 128 pixels is not the window icon: $differing pixels differ"

# How lintian reads a manual page; groff reports every problem on standard error.
manual_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/$manual" \
  2>&1 >/dev/null)
[ -z "$manual_warnings" ] || fail "the manual page renders with warnings: $manual_warnings"
manual_text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/$manual" 2>/dev/null)
grep -q '^ *tilora - ' <<<"$manual_text" || fail "the manual page has no NAME line for tilora"
# The entries of a section are its lines at the first indent, where the tags stand.
section_entries() {
  awk -v section="$1" '/^[A-Z]/ { inside = ($0 == section); next } inside && /^       [^ ]/' \
    <<<"$manual_text"
}
grep -q '^SEE ALSO' <<<"$manual_text" || fail "the manual page has no SEE ALSO"
grep -qw 'Tilora.prefs' <(section_entries FILES) || fail "the manual page's FILES lack Tilora.prefs"
for variable in HOME XDG_DATA_HOME LC_ALL LC_MESSAGES LANG; do
  grep -qw "$variable" <(section_entries ENVIRONMENT) ||
    fail "the manual page's ENVIRONMENT lacks $variable"
done

[ "$(gzip -dc "$root/$changelog" | head -n 1)" = "tilora ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not start with version $version"
head -n 1 "$root/share/doc/tilora/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

shopt -s nullglob
packages=("$package_folder"/tilora_"$version"_*.deb)
for package in "${packages[@]}"; do
  lintian --info --fail-on error,warning,info "$package" || fail "lintian finds fault with $package"
done
