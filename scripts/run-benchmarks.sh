#!/usr/bin/env bash
# Runs every bench_* executable of a build folder.
set -euo pipefail
build="$1"
find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort | while read -r bench; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done
