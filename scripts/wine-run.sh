#!/usr/bin/env bash
# Runs a Windows program under wine in the given wine prefix, which is made (wineboot -i) at its
# first use; several runs may start at once. Wine's own messages are off. Without a program the
# prefix is only made.
#
# A prefix is made for wine's null graphics driver, which shows nothing; with --desktop for its
# X11 driver, which shows windows on the display in DISPLAY, one that must be there while the
# prefix is made.
# Usage: scripts/wine-run.sh [--desktop] PREFIX [PROGRAM [ARGUMENT...]]
set -euo pipefail

graphics=null
if [ "${1:-}" = --desktop ]; then
  graphics=x11
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--desktop] PREFIX [PROGRAM [ARGUMENT...]]" >&2
  exit 2
fi
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# Under the plain C locale wine names no file outside ASCII: where the environment names no
# locale, a program gets C.UTF-8, the C locale with UTF-8 file names.
if [ -z "${LC_ALL:-}${LC_MESSAGES:-}${LANG:-}" ]; then
  export LC_ALL=C.UTF-8
fi
command -v wine >/dev/null || {
  echo "wine-run: wine is missing; run scripts/install-deps.sh windows" >&2
  exit 1
}

# The graphics driver, and for windows on a display the face colour of Windows 10 and 11,
# #F0F0F0, where wine's own light theme has #F5F5F5: the windows then look as they do there.
configure_prefix() {
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f || return 1
  if [ "$graphics" = x11 ]; then
    wine reg add 'HKCU\Control Panel\Colors' /v ButtonFace /d '240 240 240' /f
  fi
}

# Without Mono and Gecko wine would offer to download them, in a dialog where a display is open.
# The unit tests need no display: with wine's null graphics driver the desktop comes up without
# one, where otherwise every program that loads an icon or asks for a device context waits up to
# ten seconds for a desktop that fails. The prefix's Desktop, Documents and other user folders
# become links to the home folder: a home of its own beside the prefix, which lives as long as it
# (a caller's home may be a test's temporary one, and the prefix's shell folders fail once their
# links lead nowhere). The boot's session is waited out.
boot_prefix() {
  mkdir -p "$WINEPREFIX.home"
  {
    export HOME="$WINEPREFIX.home"
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i && configure_prefix && wineserver -w
  } </dev/null >"$WINEPREFIX.boot.log" 2>&1 || {
    echo "wine-run: wineboot -i failed for $WINEPREFIX; see $WINEPREFIX.boot.log" >&2
    exit 1
  }
  touch "$WINEPREFIX/.booted"
}

# The session of the prefix, unless one runs: its server, kept for ten seconds after its last
# program so that one session serves a whole test run, and its services, which the first program
# of a session starts and which inherit that program's output. Started here without any output,
# they never keep open the output of a program that a caller (CTest, CMake) reads to its end.
start_session() {
  if wineserver -p10 </dev/null >/dev/null 2>&1; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
}

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.booted" ]; then
  boot_prefix 9>&-
fi
[ $# -gt 0 ] || exit 0
start_session 9>&-
exec 9>&-
exec wine "$@"
