# Windows programs in the real-window tests, under wine with its X11 graphics driver: each test
# runs them in a wine prefix of its own, copied from a template prefix that is made once per build
# folder, on the display of the first test that needs it. The copy's wine server and everything
# it runs end with the test, and the copy is removed.
#
# Source after x_session.sh. The tests of a Windows program have WINE_TEMPLATE, the template
# prefix's folder, in the environment; they call wine_prefix_start once the display is up.
# run_program starts the program of either platform; skip_part says what a test leaves out for
# Windows.

WINE_RUN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-run.sh"

on_windows() {
  [ -n "${WINE_TEMPLATE:-}" ]
}

# skip_part WHAT: says why a part of a test does not apply to the Windows program.
skip_part() {
  echo "SKIP on Windows: $*" >&2
}

# run_program PROGRAM [ARGUMENT...]: the program as the process itself, under wine for a test of
# a Windows program.
run_program() {
  if on_windows; then
    wine_run "$@"
  fi
  exec "$@"
}

# wine_prefix_start: WINEPREFIX becomes a copy of the template beside it. The system folder, which
# holds almost all of a prefix's bytes and which no program changes, is linked rather than
# copied, which needs the copy on the template's file system.
wine_prefix_start() {
  "$WINE_RUN" --desktop "$WINE_TEMPLATE" || fail "the template wine prefix could not be made"
  WINEPREFIX=$(mktemp -d "$WINE_TEMPLATE.test.XXXXXX") || fail "no folder for a wine prefix"
  export WINEPREFIX
  at_exit 'rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"'
  tar -C "$WINE_TEMPLATE" --exclude=./drive_c/windows -cf - . | tar -C "$WINEPREFIX" -xf - ||
    fail "the template wine prefix could not be copied"
  cp -al "$WINE_TEMPLATE/drive_c/windows" "$WINEPREFIX/drive_c/" ||
    fail "the template wine prefix's system folder could not be linked"
  at_exit 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null'
}

# The roaming application-data folder of the prefix's one user.
wine_application_data() {
  local user
  user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public -printf '%f\n')
  [ "$(wc -l <<<"$user")" -eq 1 ] || fail "not one user in the wine prefix: $user"
  echo "$WINEPREFIX/drive_c/users/$user/AppData/Roaming"
}

# wine_run PROGRAM [ARGUMENT...]: the Windows program under wine, as the process itself. Wine
# takes the Windows user locale from LC_ALL alone: it gets the POSIX locale that the environment
# names, the first set of LC_ALL, LC_MESSAGES and LANG, so that a program sees the same locale on
# both platforms; without one, wine-run.sh gives it C.UTF-8.
wine_run() {
  LC_ALL=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}} exec "$WINE_RUN" --desktop "$WINEPREFIX" "$@"
}
