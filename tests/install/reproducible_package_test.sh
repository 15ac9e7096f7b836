#!/usr/bin/env bash
# The Debian package repeats bit for bit: two builds with `make package`, each from a copy of the
# source made at its own time in a folder of its own, give the same .deb.
# Usage: reproducible_package_test.sh SOURCE_FOLDER
set -euo pipefail
source "$(dirname "$0")/reproducible_build.sh"

source=$1
package=build/package/tilora_$(version_of "$source")_amd64.deb
copy_source "$source"
first=$COPY
# The second copy's time lies at least a second after the first build's.
copy_source "$source"
second=$COPY
trap 'rm -rf "$first" "$second"' EXIT
for copy in "$first" "$second"; do
  make -C "$copy/source" package JOBS="$(build_jobs)" >"$copy/package.log" 2>&1 ||
    fail "make package in $copy: $(tail -n 20 "$copy/package.log")"
done
expect_same "$first/source" "$second/source" "$package"
echo "reproducible package test passed"
