#!/usr/bin/env bash
# Runs every benchmark of a build folder: the bench_* programs straight, except bench_shell, which
# needs real windows and runs under a private Xvfb display (bench/shell-bench.sh), and then the
# whole-program figures of the game (bench/startup-bench.sh), also under their own display.
set -euo pipefail
build="$1"
bench_scripts="$(dirname "$0")/../bench"
find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort | while read -r bench; do
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = bench_shell ]; then
    "$bench_scripts/shell-bench.sh" "$build" --benchmark_min_time=0.2 </dev/null
  else
    "$bench" --benchmark_min_time=0.2 </dev/null
  fi
done
echo "== whole program"
"$bench_scripts/startup-bench.sh" "$build"
