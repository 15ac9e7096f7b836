#!/usr/bin/env bash
# The Debian package repeats bit for bit: two builds with `make package`, each from a copy of the
# source made at its own time in a folder of its own, give the same .deb. The second build varies
# what Debian's reprotest varies: the umask, the build path's length and depth, the user and home,
# the locale and the time zone.
# Usage: reproducible_package_test.sh SOURCE_FOLDER
set -euo pipefail
source "$(dirname "$0")/reproducible_build.sh"

source=$1
version=$(version_of "$source")
package=build/package/tilora_${version}_amd64.deb
copy_source "$source"
first_copy=$COPY
first_source=$first_copy/source
# The second copy's time lies at least a second after the first build's.
copy_source "$source" "a deeper/build path/tilora-$version"
second_copy=$COPY
second_source="$second_copy/a deeper/build path/tilora-$version"
# Names of their own: a failure exits inside a helper, whose local names the trap would see.
trap 'rm -rf "$first_copy" "$second_copy"' EXIT
prepare_second_build "$second_copy"
echo "the second build varies: build path $second_source (the first $first_source)"

# build_package RUNNER COPY SOURCE: `make package` in SOURCE, run by RUNNER, logged in COPY.
build_package() {
  "$1" make -C "$3" package JOBS="$(build_jobs)" >"$2/package.log" 2>&1 ||
    fail "make package in $3: $(tail -n 20 "$2/package.log")"
}
build_package first_build "$first_copy" "$first_source"
build_package second_build "$second_copy" "$second_source"
expect_same "$first_source" "$second_source" "$package"
echo "reproducible package test passed"
