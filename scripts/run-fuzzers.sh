#!/usr/bin/env bash
# Runs every fuzz_* target of a build folder for the given number of seconds each, starting from
# its seed folder and keeping what it finds in build/fuzz/corpus/<what>/.
set -euo pipefail
build="$1"
seconds="${2:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
find "$build/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort | while read -r target; do
  what="$(basename "$target")"
  what="${what#fuzz_}"
  corpus="$build/corpus/$what"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$what" ] && seeds=("$root/tests/fuzz/seeds/$what")
  echo "== fuzz_$what for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}"
done
