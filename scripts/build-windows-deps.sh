#!/usr/bin/env bash
# Builds the libraries that Debian has no mingw-w64 package of, for the Windows target, once per
# build folder: libpng from Debian's own source package (with Debian's patches) and GoogleTest
# from /usr/src/googletest. Both are installed as static libraries into BUILD/target-libraries,
# which the Windows configuration of the game finds through TILORA_WINDOWS_PREFIX.
#
# The source package is fetched by scripts/fetch-debian-source.sh.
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
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] ||
  fail "zlib for mingw-w64 is missing; run scripts/install-deps.sh windows"
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "/usr/src/googletest is missing; run scripts/install-deps.sh windows"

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

"$source_root/scripts/fetch-debian-source.sh" "$work" libpng1.6=libpng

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
