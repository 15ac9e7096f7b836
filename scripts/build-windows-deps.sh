#!/usr/bin/env bash
# Builds the libraries that Debian has no mingw-w64 package of, for the Windows target, once per
# build folder: libpng from Debian's own source package (with Debian's patches) and GoogleTest
# from /usr/src/googletest. Both are installed as static libraries into BUILD/target-libraries,
# which the Windows configuration of the game finds through TILORA_WINDOWS_PREFIX. What this
# shares with the web build's libraries is in scripts/target-libraries.sh.
#
# Usage: scripts/build-windows-deps.sh BUILD
set -euo pipefail

# shellcheck source=scripts/target-libraries.sh
source "$(dirname "$0")/target-libraries.sh"
target_name=x86_64-w64-mingw32
target_cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$source_root/cmake/mingw-w64-x86_64.cmake"
  -DTILORA_WINDOWS_PREFIX="$prefix")

target_libraries_built "" && exit 0

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  fail "x86_64-w64-mingw32-g++-posix is missing; run scripts/install-deps.sh windows"
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] ||
  fail "zlib for mingw-w64 is missing; run scripts/install-deps.sh windows"
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "/usr/src/googletest is missing; run scripts/install-deps.sh windows"

start_target_libraries libpng1.6=libpng

# Both build at once: GoogleTest is mostly one long compilation. Each is waited for, so that
# nothing is left running when one fails.
build_libpng_for_target &
libpng=$!
build_for_target googletest /usr/src/googletest -DBUILD_GMOCK=OFF &
googletest=$!
built=true
wait "$libpng" || built=false
wait "$googletest" || built=false
$built || exit 1

finish_target_libraries ""
