# Helpers of the tests that build a release a second time: a fresh copy of the source in a folder
# of its own, whose files are dated now, the two environments the builds run in, and the
# byte-for-byte comparison of what two builds made.
# Source this file; everything it made is removed when the test's shell exits.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# copy_source SOURCE_FOLDER [PLACE]: COPY becomes a new temporary folder with the source, without
# its build folders and version control, in COPY/PLACE (COPY/source unless told).
copy_source() {
  COPY=$(mktemp -d "${TMPDIR:-/tmp}/tilora-rebuild.XXXXXX")
  trap 'rm -rf "$COPY"' EXIT
  mkdir -p "$COPY/${2:-source}"
  tar -C "$1" --exclude=./build --exclude=./.git -cf - . |
    tar -C "$COPY/${2:-source}" --touch -xf - || fail "the source could not be copied"
}

# The Makefile's JOBS, or else half of the machine's processors.
build_jobs() {
  echo "${JOBS:-$((($(nproc) + 1) / 2))}"
}

# version_of SOURCE_FOLDER: the project's version, from its top CMake file.
version_of() {
  sed -n 's/^project(Tilora VERSION \([0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}

# A command's prefix that runs the rest, MASK COMMAND..., with the file mode creation mask MASK.
with_umask=(sh -c 'umask "$0" && exec "$@"')

# first_build COMMAND...: runs COMMAND as the first of two builds runs: umask 0022, the C.UTF-8
# locale, UTC, as the test's own user.
first_build() {
  env LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=en_US:en TZ=UTC "${with_umask[@]}" 0022 "$@"
}

# The second build's locale: Estonian, whose collation puts z between s and t and whose numbers
# take a decimal comma, so that whatever sorts or prints by the locale differs from C.UTF-8.
second_locale=et_EE.UTF-8
second_time_zone=Pacific/Kiritimati

# prepare_second_build FOLDER: makes FOLDER ready for second_build, which may write anywhere in it
# (its home and its locale's files are there), and says what the second build varies.
prepare_second_build() {
  local folder=$1
  SECOND_BUILD=(env "LC_ALL=$second_locale" "LANG=$second_locale" LANGUAGE=et:en
    "TZ=$second_time_zone" "HOME=$folder/home")
  mkdir -p "$folder/home"
  if ! locale -a | grep -qix "${second_locale/UTF-8/utf8}"; then
    mkdir -p "$folder/locales"
    localedef -i "${second_locale%%.*}" -f UTF-8 "$folder/locales/$second_locale" \
      >"$folder/locales.log" 2>&1 ||
      fail "the locale $second_locale cannot be made (the package locales has its sources):
$(cat "$folder/locales.log")"
    SECOND_BUILD+=(LOCPATH="$folder/locales")
  fi
  [ "$("${SECOND_BUILD[@]}" sh -c 'printf "%s\n" t z s | sort | tr -d "\n"')" = szt ] ||
    fail "the locale $second_locale does not sort as Estonian"
  echo "the second build varies: umask 0002 (the first 0022)"
  echo "the second build varies: locale $second_locale (the first C.UTF-8)"
  echo "the second build varies: time zone $second_time_zone (the first UTC)"
  echo "the second build varies: home $folder/home (the first ${HOME:-unset})"
  local as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  if [ "$(id -u)" -ne 0 ]; then
    echo "the second build does not vary the user: only root can build as another ($(id -un))"
  elif ! chown -R nobody:"$(id -gn nobody)" "$folder" || ! "${as_nobody[@]}" test -w "$folder"; then
    echo "the second build does not vary the user: nobody cannot write in $folder"
  else
    SECOND_BUILD+=(USER=nobody LOGNAME=nobody "${as_nobody[@]}")
    echo "the second build varies: user nobody (the first $(id -un))"
  fi
  SECOND_BUILD+=("${with_umask[@]}" 0002)
}

# second_build COMMAND...: runs COMMAND in the environment that prepare_second_build made.
second_build() {
  "${SECOND_BUILD[@]}" "$@"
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
