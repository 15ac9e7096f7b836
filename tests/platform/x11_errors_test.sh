#!/usr/bin/env bash
# Runs the X error handler test on a private Xvfb display. Usage: x11_errors_test.sh TEST_PROGRAM
set -euo pipefail
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 64x64
"$1"
