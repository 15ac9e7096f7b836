#!/usr/bin/env bash
# Builds zlib, libpng and libdeflate for the web page with Debian's emscripten, once per build
# folder, from Debian's own source packages: emscripten's own ports would be downloaded at build
# time. They are installed as static libraries into BUILD/target-libraries, which the web
# configuration of the game finds through TILORA_WEB_PREFIX. zlib is built with its configure
# script, as its CMake file needs a Windows resource file that Debian's source leaves out;
# libpng with its CMake file and the game's own web configuration (cmake/emscripten-web.cmake);
# libdeflate (which inflates the artwork at once, artwork/plain_png.h) with its own Makefile.
# What this shares with the Windows build's libraries is in scripts/target-libraries.sh.
#
# Usage: scripts/build-web-deps.sh BUILD
set -euo pipefail

# shellcheck source=scripts/target-libraries.sh
source "$(dirname "$0")/target-libraries.sh"
target_name=wasm32-emscripten
target_cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$source_root/cmake/emscripten-web.cmake"
  -DTILORA_WEB_PREFIX="$prefix")
# emcc runs on the machine's Node.js, which finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs

# WebAssembly's 128-bit vectors and bulk memory operations, as the game itself is built
# (cmake/emscripten-web.cmake): zlib's copies into its window, one for each row it inflates,
# are then one instruction each instead of a call out to JavaScript. Link-time optimisation, as
# the game: the libraries' code is optimised with the game's at the link.
export CFLAGS="-Oz -msimd128 -mbulk-memory -flto"
# zlib makes its CRC tables when it first needs them instead of carrying them: 4.7 KB less of the
# program, which is loaded before the first picture, for the same sums.
zlib_flags="-DDYNAMIC_CRC_TABLE"
# libpng prints nothing of its own: the game gives it handlers for its errors and warnings, so
# its messages never reach the console, and they would be the page's only use of the C library's
# formatting (printf).
libpng_options="option CONSOLE_IO off"
# The stamp holds the settings, so that a build folder made with others builds the libraries
# again.
settings="$CFLAGS; zlib $zlib_flags; libpng $libpng_options"

target_libraries_built "$settings" && exit 0

command -v emcc >/dev/null || fail "emcc is missing; run scripts/install-deps.sh web"

start_target_libraries zlib=zlib libpng1.6=libpng libdeflate=libdeflate

echo "Building zlib for $target_name"
(
  cd "$work/zlib"
  CFLAGS="$CFLAGS $zlib_flags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a &&
    cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/"
) >"$work/zlib.log" 2>&1 || fail "building zlib failed; see $work/zlib.log"

echo "$libpng_options" >"$work/libpng-web.dfa"
build_libpng_for_target -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DDFA_XTRA="$work/libpng-web.dfa"

echo "Building libdeflate for $target_name"
(
  cd "$work/libdeflate"
  emmake make -j "$jobs" libdeflate.a CC=emcc AR=emar &&
    cp libdeflate.a "$prefix/lib/" && cp libdeflate.h "$prefix/include/"
) >"$work/libdeflate.log" 2>&1 || fail "building libdeflate failed; see $work/libdeflate.log"

finish_target_libraries "$settings"
