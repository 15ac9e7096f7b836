# Helpers of the tests that build a release a second time: a fresh copy of the source in a folder
# of its own, whose files are dated now, and the byte-for-byte comparison of what two builds made.
# Source this file; everything it made is removed when the test's shell exits.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# copy_source SOURCE_FOLDER: COPY becomes a new temporary folder with the source, without its
# build folders and version control, in COPY/source.
copy_source() {
  COPY=$(mktemp -d "${TMPDIR:-/tmp}/tilora-rebuild.XXXXXX")
  trap 'rm -rf "$COPY"' EXIT
  mkdir "$COPY/source"
  tar -C "$1" --exclude=./build --exclude=./.git -cf - . | tar -C "$COPY/source" --touch -xf - ||
    fail "the source could not be copied"
}

# The Makefile's JOBS, or else half of the machine's processors.
build_jobs() {
  echo "${JOBS:-$((($(nproc) + 1) / 2))}"
}

# version_of SOURCE_FOLDER: the project's version, from its top CMake file.
version_of() {
  sed -n 's/^project(Tilora VERSION \([0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}

# expect_same FIRST_FOLDER SECOND_FOLDER FILE...: each file, relative to both folders, has the
# same bytes in both.
expect_same() {
  local first=$1 second=$2 file
  shift 2
  for file in "$@"; do
    [ -f "$first/$file" ] || fail "the first build made no $file"
    [ -f "$second/$file" ] || fail "the second build made no $file"
    cmp "$first/$file" "$second/$file" >&2 || fail "$file differs between the two builds"
  done
}
