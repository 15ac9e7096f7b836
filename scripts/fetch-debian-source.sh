#!/usr/bin/env bash
# Fetches Debian source packages and unpacks each with dpkg-source -x, which applies Debian's own
# patches, into WORK/FOLDER. apt-get runs on a sources list and state folder of their own inside
# WORK, so the system's apt configuration is neither used for the lists nor changed.
# TILORA_DEBIAN_MIRROR overrides the mirror (else the system's Debian mirror, else
# deb.debian.org).
#
# Usage: scripts/fetch-debian-source.sh WORK PACKAGE=FOLDER...
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 WORK PACKAGE=FOLDER..." >&2
  exit 2
fi
work="$(mkdir -p "$1" && cd "$1" && pwd)"
shift

fail() {
  echo "fetch-debian-source: $*" >&2
  exit 1
}

command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"

# The Debian mirror the system already uses, read from its sources; the security archive is
# skipped, since the sources needed here live in the main archive.
system_mirror() {
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  grep -hoE '(https?|file)://[^ ]+/debian/?( |$)' "${files[@]}" 2>/dev/null |
    grep -v -- '-security' | head -n 1 | tr -d ' ' | sed 's:/$::' || true
}

codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
[ -n "$codename" ] || fail "cannot tell the Debian release from /etc/os-release"
mirror="${TILORA_DEBIAN_MIRROR:-$(system_mirror)}"
mirror="${mirror:-http://deb.debian.org/debian}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || fail "$keyring is missing (package debian-archive-keyring)"

apt_state="$work/apt"
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/sources.list.d"
echo "deb-src [signed-by=$keyring] $mirror $codename main" >"$apt_state/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_state/sources.list"
  -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
  -o "Dir::State::Lists=$apt_state/lists"
  -o "Dir::Cache=$apt_state/cache"
  -o "APT::Sandbox::User=root"
  -q
)

echo "Fetching Debian source packages from $mirror ($codename): $*"
apt-get "${apt_options[@]}" update --error-on=any >"$work/apt-update.log" 2>&1 ||
  fail "apt-get update of the source list failed (is $mirror reachable?); see $work/apt-update.log"
for request in "$@"; do
  package="${request%%=*}"
  folder="${request#*=}"
  (cd "$work" && apt-get "${apt_options[@]}" source --download-only "$package" >"$work/apt-source-$package.log" 2>&1) ||
    fail "apt-get source $package failed; see $work/apt-source-$package.log"
  dsc="$(ls "$work"/"${package}"_*.dsc | head -n 1)"
  rm -rf "${work:?}/$folder"
  (cd "$work" && dpkg-source -x "$dsc" "$folder" >"$work/dpkg-source-$package.log" 2>&1) ||
    fail "dpkg-source -x $dsc failed; see $work/dpkg-source-$package.log"
done
