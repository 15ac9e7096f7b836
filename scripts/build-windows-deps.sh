#!/usr/bin/env bash
# Builds the libraries that Debian has no mingw-w64 package of, for the Windows target, once per
# build folder: libpng from Debian's own source package (with Debian's patches) and GoogleTest
# from /usr/src/googletest. Both are installed as static libraries into BUILD/target-libraries,
# which the Windows configuration of the game finds through TILORA_WINDOWS_PREFIX.
#
# The source package is fetched with apt-get through a sources list and state folder of its own
# inside BUILD, so the system's apt configuration is neither used for the lists nor changed.
# TILORA_DEBIAN_MIRROR overrides the mirror (else the system's Debian mirror, else
# deb.debian.org).
#
# Usage: scripts/build-windows-deps.sh BUILD
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
source_root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
toolchain="$source_root/cmake/mingw-w64-x86_64.cmake"
prefix="$build/target-libraries"
work="$build/target-library-sources"
stamp="$prefix/.complete"
jobs="$(nproc)"

fail() {
  echo "build-windows-deps: $*" >&2
  exit 1
}

[ -f "$stamp" ] && exit 0

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  fail "x86_64-w64-mingw32-g++-posix is missing; run scripts/install-deps.sh windows"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing; run scripts/install-deps.sh windows"
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] ||
  fail "zlib for mingw-w64 is missing; run scripts/install-deps.sh windows"
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "/usr/src/googletest is missing; run scripts/install-deps.sh windows"

# The Debian mirror the system already uses, read from its sources; the security archive is
# skipped, since libpng's source lives in the main archive.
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

rm -rf "$work" "$prefix"
mkdir -p "$work"

# Builds and installs one CMake project for the target into the prefix; its output goes to a log.
build_for_target() {
  local name="$1" source="$2"
  shift 2
  local log="$work/$name.log"
  echo "Building $name for x86_64-w64-mingw32"
  {
    cmake -S "$source" -B "$work/$name-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DTILORA_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
      cmake --build "$work/$name-build" -j "$jobs" &&
      cmake --install "$work/$name-build"
  } >"$log" 2>&1 || fail "building $name failed; see $log"
}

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

echo "Fetching Debian's libpng source package from $mirror ($codename)"
apt-get "${apt_options[@]}" update --error-on=any >"$work/apt-update.log" 2>&1 ||
  fail "apt-get update of the source list failed (is $mirror reachable?); see $work/apt-update.log"
(cd "$work" && apt-get "${apt_options[@]}" source --download-only libpng1.6 >"$work/apt-source.log" 2>&1) ||
  fail "apt-get source libpng1.6 failed; see $work/apt-source.log"
dsc="$(ls "$work"/libpng1.6_*.dsc | head -n 1)"
(cd "$work" && dpkg-source -x "$dsc" libpng >"$work/dpkg-source.log" 2>&1) ||
  fail "dpkg-source -x $dsc failed; see $work/dpkg-source.log"

# Both build at once: GoogleTest is mostly one long compilation. Each is waited for, so that
# nothing is left running when one fails.
build_for_target libpng "$work/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON &
libpng=$!
build_for_target googletest /usr/src/googletest -DBUILD_GMOCK=OFF &
googletest=$!
built=true
wait "$libpng" || built=false
wait "$googletest" || built=false
$built || exit 1

touch "$stamp"
