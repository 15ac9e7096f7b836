#!/usr/bin/env bash
# Builds zlib, libpng and libdeflate for the web page with Debian's emscripten, once per build
# folder, from Debian's own source packages (fetched by scripts/fetch-debian-source.sh):
# emscripten's own ports would be downloaded at build time. They are installed as static
# libraries into BUILD/target-libraries, which the web configuration of the game finds through
# TILORA_WEB_PREFIX. zlib is built with its configure script, as its CMake file needs a Windows
# resource file that Debian's source leaves out; libdeflate (which inflates the artwork at once,
# artwork/plain_png.h) with its own Makefile.
#
# Usage: scripts/build-web-deps.sh BUILD
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
source_root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$build/target-libraries"
work="$build/target-library-sources"
stamp="$prefix/.complete"
jobs="$(nproc)"
# emcc runs on the machine's Node.js, which finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs

fail() {
  echo "build-web-deps: $*" >&2
  exit 1
}

# WebAssembly's 128-bit vectors and bulk memory operations, as the game itself is built
# (cmake/emscripten-web.cmake): zlib's copies into its window, one for each row it inflates,
# are then one instruction each instead of a call out to JavaScript. The stamp holds the flags,
# so that a build folder made with others builds the libraries again.
export CFLAGS="-O3 -msimd128 -mbulk-memory"

[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$CFLAGS" ] && exit 0

command -v emcc >/dev/null || fail "emcc is missing; run scripts/install-deps.sh web"

rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib" "$prefix/include"

"$source_root/scripts/fetch-debian-source.sh" "$work" zlib=zlib libpng1.6=libpng \
  libdeflate=libdeflate

echo "Building zlib for wasm32-emscripten"
(
  cd "$work/zlib"
  emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a &&
    cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/"
) >"$work/zlib.log" 2>&1 || fail "building zlib failed; see $work/zlib.log"

echo "Building libpng for wasm32-emscripten"
{
  emcmake cmake -S "$work/libpng" -B "$work/libpng-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" &&
    cmake --build "$work/libpng-build" -j "$jobs" &&
    cmake --install "$work/libpng-build"
} >"$work/libpng.log" 2>&1 || fail "building libpng failed; see $work/libpng.log"

echo "Building libdeflate for wasm32-emscripten"
(
  cd "$work/libdeflate"
  emmake make -j "$jobs" libdeflate.a CC=emcc AR=emar &&
    cp libdeflate.a "$prefix/lib/" && cp libdeflate.h "$prefix/include/"
) >"$work/libdeflate.log" 2>&1 || fail "building libdeflate failed; see $work/libdeflate.log"

echo "$CFLAGS" >"$stamp"
