#!/usr/bin/env bash
# Runs the present probe of one or more Windows builds under wine, taking turns, on a private
# Xvfb display with openbox, in a copy of the first build's wine prefix for the X11 driver.
# Usage: bench/present-bench.sh ROUNDS MOVES PROBE.exe [PROBE.exe...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/x_session.sh"
source "$here/../tests/support/wine_session.sh"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rounds="$1"
moves="$2"
shift 2
x_session_start 1920x1600
export WINE_TEMPLATE
WINE_TEMPLATE="$(cd "$(dirname "$1")/.." && pwd)/wine-prefix-desktop"
wine_prefix_start
for ((round = 1; round <= rounds; round++)); do
  for probe in "$@"; do
    echo "$probe: $(LC_ALL=C.UTF-8 "$WINE_RUN" --desktop "$WINEPREFIX" "$probe" "$moves")"
  done
done
