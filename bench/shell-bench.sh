#!/usr/bin/env bash
# Runs the shell benchmark under a private Xvfb display (large enough for the full-size window)
# with openbox, so that frames are real. Usage: bench/shell-bench.sh BUILD_FOLDER [ARGS...]
set -euo pipefail
here=$(dirname "$0")
source "$here/../tests/support/x_session.sh"
build="$1"
shift
x_session_start 1920x1600
"$build/bench/bench_shell" "$@"
