# X session for real-window tests: a private Xvfb display with the openbox window manager,
# started and stopped by the test itself, and polling helpers so that a test waits exactly as long
# as its condition needs and never longer than its time limit.
#
# Source this file, then call x_session_start [WIDTHxHEIGHT] [no-window-manager]. DISPLAY is exported for the test;
# everything the session started is stopped when the test's shell exits, whatever the reason.
# Commands registered with at_exit run first, the last registered first.

X_SESSION_EXIT_COMMANDS=()
X_SESSION_XVFB_PID=""
X_SESSION_WM_PID=""
X_SESSION_DIR=""

at_exit() {
  X_SESSION_EXIT_COMMANDS+=("$*")
}

run_exit_commands() {
  local index
  for ((index = ${#X_SESSION_EXIT_COMMANDS[@]} - 1; index >= 0; index--)); do
    eval "${X_SESSION_EXIT_COMMANDS[index]}" || true
  done
  X_SESSION_EXIT_COMMANDS=()
}
trap run_exit_commands EXIT

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# poll_until SECONDS COMMAND...: runs the command every 20 ms until it succeeds (status 0) or the
# time is up (status 1). POLL_MISSED_AT is when the last attempt that failed began, empty when the
# first one succeeded: what the command looks for had not come by then.
poll_until() {
  local deadline=$(($(now_ms) + $1 * 1000)) attempt
  shift
  POLL_MISSED_AT=""
  while attempt=$(now_ms) && ! "$@"; do
    POLL_MISSED_AT=$attempt
    if (($(now_ms) >= deadline)); then
      return 1
    fi
    sleep 0.02
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Stops a process started by the test and waits for it, by its id only.
stop_process() {
  local pid=$1
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    poll_until 5 process_gone "$pid" || kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

process_gone() {
  ! kill -0 "$1" 2>/dev/null
}

# move_frame_to WINDOW X Y: the user drags the window so that its frame's top-left corner is
# there. North-west gravity names the frame's corner, whatever gravity the window asks for (wine's
# ask for static gravity, which would name the client area's).
move_frame_to() {
  wmctrl -i -r "$1" -e "1,$2,$3,-1,-1"
}

x_session_start() {
  local screen=${1:-1600x1600}
  local manager=${2:-openbox}
  X_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX")
  at_exit x_session_stop
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset \
    3>"$X_SESSION_DIR/display" >"$X_SESSION_DIR/xvfb.log" 2>&1 &
  X_SESSION_XVFB_PID=$!
  poll_until 10 test -s "$X_SESSION_DIR/display" || fail "Xvfb did not start: $(cat "$X_SESSION_DIR/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$X_SESSION_DIR/display")"
  [ "$manager" = no-window-manager ] && return 0
  # openbox looks for its configuration in the home folder; a fresh one gives its defaults.
  mkdir -p "$X_SESSION_DIR/home"
  # openbox names itself on the root window early in its start, but a window mapped before it
  # has taken the windows already there can be left unmapped for good; the command it runs once
  # started marks the moment it handles every new window.
  HOME="$X_SESSION_DIR/home" openbox --sm-disable --startup "touch '$X_SESSION_DIR/ready'" \
    >"$X_SESSION_DIR/openbox.log" 2>&1 &
  X_SESSION_WM_PID=$!
  poll_until 10 test -e "$X_SESSION_DIR/ready" ||
    fail "openbox did not start: $(cat "$X_SESSION_DIR/openbox.log")"
}

x_session_stop() {
  stop_process "$X_SESSION_WM_PID"
  stop_process "$X_SESSION_XVFB_PID"
  X_SESSION_WM_PID=""
  X_SESSION_XVFB_PID=""
  [ -n "$X_SESSION_DIR" ] && rm -rf "$X_SESSION_DIR"
  X_SESSION_DIR=""
}
