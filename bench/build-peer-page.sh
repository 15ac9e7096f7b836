#!/usr/bin/env bash
# Builds the web benchmark's peer page: SGT Puzzles' Fifteen for the web, from Debian's own
# sgt-puzzles source with Debian's emscripten (its fifteen target with emcmake, the page from its
# html/jspage.pl), into BUILD/peer-site: fifteen.html, fifteen.js and fifteen.wasm. Built once per
# build folder; it is measured against, never part of the game.
#
# Usage: bench/build-peer-page.sh BUILD
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
source_root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
site="$build/peer-site"
work="$build/peer-source"
export NODE_PATH=/usr/share/nodejs

[ -f "$site/fifteen.html" ] && [ -f "$site/fifteen.js" ] && [ -f "$site/fifteen.wasm" ] && exit 0

rm -rf "$work" "$site"
"$source_root/scripts/fetch-debian-source.sh" "$work" sgt-puzzles=sgt-puzzles
echo "Building the peer page (SGT Puzzles' Fifteen) for the web"
(
  cd "$work/sgt-puzzles"
  emcmake cmake -B build -DCMAKE_BUILD_TYPE=Release . &&
    cmake --build build --target fifteen -j "$(nproc)" &&
    perl html/jspage.pl /dev/null html/fifteen.html
) >"$work/build.log" 2>&1 || {
  echo "build-peer-page: building the peer page failed; see $work/build.log" >&2
  exit 1
}
mkdir -p "$site"
cp "$work/sgt-puzzles/fifteen.html" "$work/sgt-puzzles/build/fifteen.js" \
  "$work/sgt-puzzles/build/fifteen.wasm" "$site/"
