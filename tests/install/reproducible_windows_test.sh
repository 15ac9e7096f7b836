#!/usr/bin/env bash
# The Windows release repeats bit for bit: a second build, from a copy of the source made now in
# another folder, gives the same program (as linked and as released), debug file, zip and setup
# program as the build under test. Both take the libraries built for the target from the build
# under test, which are inputs of the release as the system's own are.
# Usage: reproducible_windows_test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/reproducible_build.sh"

source=$1
build=$2
copy_source "$source"
rebuild="$COPY/windows build"
cmake -S "$COPY/source" -B "$rebuild" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DTILORA_WINDOWS_PREFIX="$build/target-libraries" -DCMAKE_BUILD_TYPE=Release \
  -DTILORA_TESTS=OFF >"$COPY/configure.log" 2>&1 ||
  fail "configuring: $(tail -n 20 "$COPY/configure.log")"
cmake --build "$rebuild" -j "$(build_jobs)" --target tilora_windows_release \
  >"$COPY/build.log" 2>&1 || fail "building: $(tail -n 20 "$COPY/build.log")"
release=Tilora-$(version_of "$source")
expect_same "$build" "$rebuild" tilora.exe "$release/tilora.exe" "$release/README.txt" \
  "$release/LICENSE.txt" tilora.debug "$release-windows-x64.zip" "$release-setup.exe"
echo "reproducible windows test passed"
