# shellcheck shell=bash
# What scripts/build-windows-deps.sh and scripts/build-web-deps.sh share, sourced by both with
# their BUILD argument: the argument check, the folders in BUILD, the stamp that says the
# libraries are built, fetching Debian's source packages (scripts/fetch-debian-source.sh), and
# building a CMake project, libpng among them, for the target into BUILD/target-libraries.
#
# Before it builds, the sourcing script sets target_name, the target as the messages name it, and
# target_cmake_args, the CMake options that build for the target.

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
source_root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$build/target-libraries"
work="$build/target-library-sources"
stamp="$prefix/.complete"
# As many compilations at once as the Makefile's JOBS, or every processor.
jobs="${JOBS:-$(nproc)}"

fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}

# True when the libraries are built, with the settings that the stamp holds.
target_libraries_built() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$1" ]
}

# Starts again from nothing: empty folders, and the source packages (PACKAGE=FOLDER...) fetched
# into the work folder.
start_target_libraries() {
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix/lib" "$prefix/include"
  "$source_root/scripts/fetch-debian-source.sh" "$work" "$@"
}

# The stamp, with the settings the libraries were built with.
finish_target_libraries() {
  echo "$1" >"$stamp"
}

# Builds and installs one CMake project for the target into the prefix; its output goes to a log.
build_for_target() {
  local name="$1" source="$2"
  shift 2
  local log="$work/$name.log"
  echo "Building $name for $target_name"
  {
    cmake -S "$source" -B "$work/$name-build" "${target_cmake_args[@]}" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
      cmake --build "$work/$name-build" -j "$jobs" &&
      cmake --install "$work/$name-build"
  } >"$log" 2>&1 || fail "building $name failed; see $log"
}

# Debian's libpng, fetched into the folder libpng, as a static library alone: no shared library,
# tests, programs or documents.
build_libpng_for_target() {
  build_for_target libpng "$work/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON "$@"
}
