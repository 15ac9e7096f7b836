#!/usr/bin/env bash
# Runs a test program of the shell's Xlib helpers on a private Xvfb display.
# Usage: x_display_test.sh TEST_PROGRAM
set -euo pipefail
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 64x64
"$1"
