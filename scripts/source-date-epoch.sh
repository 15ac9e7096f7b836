#!/usr/bin/env bash
# Prints the date of the newest entry of the package's changelog as seconds since 1970: the
# SOURCE_DATE_EPOCH of reproducible builds, the one date that every file time, archive entry and
# program header of a release carries, so that two builds of one source give the same bytes.
# Usage: scripts/source-date-epoch.sh
set -euo pipefail

changelog="$(dirname "$0")/../platform/linux/changelog"
# The trailer line of an entry: " -- Name <address>  Thu, 31 Dec 2026 12:00:00 +0000".
trailer=$(grep -m 1 '^ -- ' "$changelog") || {
  echo "source-date-epoch: no entry trailer in $changelog" >&2
  exit 1
}
date -u -d "${trailer##*>  }" +%s
