#!/usr/bin/env bash
# Runs a Windows program under wine in the given wine prefix, which is made (wineboot -i) at its
# first use; several runs may start at once. Wine's own messages are off.
# Usage: scripts/wine-run.sh PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
command -v wine >/dev/null || {
  echo "wine-run: wine is missing; run scripts/install-deps.sh windows" >&2
  exit 1
}

booted="$WINEPREFIX/.booted"
if [ ! -f "$booted" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$booted" ]; then
    # The wine server that wineboot leaves running must not inherit the lock. Without Mono and
    # Gecko wine would offer to download them, in a dialog where a display is open.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i 9>&- >"$WINEPREFIX.boot.log" 2>&1 || {
      echo "wine-run: wineboot -i failed for $WINEPREFIX; see $WINEPREFIX.boot.log" >&2
      exit 1
    }
    touch "$booted"
  fi
  exec 9>&-
fi
exec wine "$@"
