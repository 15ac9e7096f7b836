#!/usr/bin/env bash
# Installs the Debian packages that a set of tasks needs, and only those that are missing.
# Usage: scripts/install-deps.sh build|test|bench|fuzz|artwork|package|windows|windows-test|web|web-test ...
set -euo pipefail

# What the real-window tests drive a program with: a private X server, a window manager, input,
# screen grabs and picture comparison.
x_session="xvfb openbox xdotool x11-utils x11-apps imagemagick wmctrl"

packages_for() {
  case "$1" in
    build) echo "cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libpng-dev zlib1g-dev libdeflate-dev" ;;
    test) echo "googletest libgtest-dev libxtst-dev $x_session desktop-file-utils appstream man-db librsvg2-bin lintian dpkg-dev file strace locales" ;;
    bench) echo "libbenchmark-dev libgtest-dev libx11-dev libxext-dev libxtst-dev xvfb openbox x11-utils sgt-puzzles" ;;
    fuzz) echo "clang libclang-rt-dev" ;;
    artwork) echo "libcairo2-dev libfreetype-dev libpng-dev fonts-mplus fonts-open-sans" ;;
    package) echo "dpkg-dev file" ;;
    windows) echo "cmake g++ make libpng-dev libx11-dev libxtst-dev g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev debian-archive-keyring googletest wine wine64 zip nsis" ;;
    windows-test) echo "$x_session unzip" ;;
    web) echo "cmake make emscripten node-acorn dpkg-dev debian-archive-keyring python3" ;;
    web-test) echo "chromium chromium-driver python3-selenium" ;;
    *) echo "unknown task: $1" >&2; exit 2 ;;
  esac
}

wanted=()
for task in "$@"; do
  for package in $(packages_for "$task"); do
    wanted+=("$package")
  done
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
