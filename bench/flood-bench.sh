#!/usr/bin/env bash
# Whole-program figures of a flood of input, under a private Xvfb (1600 × 1600) without a window
# manager: the game at half size on the board takes N left clicks on the tiles around the empty
# cell, sent as fast as a client can write them within the given time (tilora_x_client, which the
# X server may thin out where it cannot keep up), and then Escape. Prints a Markdown table row per
# program and flood: the processor time the game spent on it, the time from the X server's
# delivery of the flood's last input (which tilora_x_client waits for) to the game's end after
# Escape, resident memory before, at its peak over both floods and settled on the board after the
# first flood of the two, answered by F2.
# Usage: bench/flood-bench.sh BUILD_FOLDER [BASELINE_GAME]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
export TILORA=$build/game/tilora
export REFERENCE_TOOL=$build/tests/e2e/tilora_reference_pictures
export BOARD_SOLVER=$build/tests/e2e/tilora_board_solver
export X_CLIENT=$build/tests/e2e/tilora_x_client
baseline=${2:-}
source "$here/../tests/e2e/game_driver.sh"
# No window manager, as in the flood scenario: openbox holds every press under a grab of its own
# until it lets it through, and behind that grab the X server keeps a backlog of the flood that
# it works off for minutes after the flood tool is done (a 100,000-input mixed flood: Xvfb at full
# processor time and 1.9 GB resident, the game idle); keys overtake the held pointer input.
x_session_start 1600x1600 no-window-manager
e2e_setup
make_references 1

# Processor time of the game so far, in ms (utime + stime).
cpu_ms() {
  local fields
  read -ra fields <"/proc/$GAME_PID/stat"
  echo $(((fields[13] + fields[14]) * 1000 / $(getconf CLK_TCK)))
}

start_on_board() {
  game_start "$1"
  game_wait_window
  wait_for_board 1
  settle "$USER_FOLDER"
  find_cycle
  # With no window manager nothing gives the window the focus, which the last key, Escape, needs.
  xdotool windowfocus --sync "$GAME_WINDOW"
  sleep 1
}

# flood_row NAME PROGRAM CLICKS SECONDS MIXED
flood_row() {
  local name=$1 program=$2 clicks=$3 seconds=$4 mixed=$5 before cpu_before sent ended answer settled
  start_on_board "$program"
  before=$(game_memory_kb VmRSS)
  game_reset_memory_peak
  "$X_CLIENT" flood "$GAME_WINDOW" "$seconds" "$clicks" "$mixed" 0 "${CYCLE[@]}" >/dev/null
  rm -f "$USER_FOLDER"/Tilora\ *.bmp
  xdotool key --window "$GAME_WINDOW" F2
  poll_until 60 screenshot_complete "$USER_FOLDER" || true
  sleep 1
  settled=$(game_memory_kb VmRSS)
  cpu_before=$(cpu_ms)
  sent=$("$X_CLIENT" flood "$GAME_WINDOW" "$seconds" "$clicks" "$mixed" 0 "${CYCLE[@]}")
  local peak cpu
  peak=$(game_memory_kb VmHWM)
  cpu=$(($(cpu_ms) - cpu_before))
  # Escape goes to the focused window, the game's, through XTEST: xdotool's key to a named window
  # looks the window up again between press and release, fails once the game has ended at the
  # press, and leaves the key held down in the X server, where the next game takes it at its start.
  xdotool key Escape
  if poll_until 60 process_gone "$GAME_PID"; then
    ended=$(date +%s%3N)
    answer="$((ended - sent)) ms"
  else
    answer="> 60 s"
  fi
  stop_process "$GAME_PID"
  GAME_PID=""
  printf '| %s | %s | %s | %s | %s MB | %s MB | %s MB |\n' "$clicks $([ "$mixed" = 1 ] && echo mixed || echo clicks) in $seconds s" \
    "$name" "$cpu ms" "$answer" "$((before / 1024))" "$((peak / 1024))" "$((settled / 1024))"
}

echo "| flood | build | processor time (until Escape is sent) | Escape answered after the flood | resident before | peak | settled after |"
echo "|---|---|---|---|---|---|---|"
# The first row, one click, is the time Escape takes without a flood before it.
for flood in "1 0 0" "20000 1 0" "100000 5 0" "100000 5 1"; do
  read -r clicks seconds mixed <<<"$flood"
  flood_row after "$TILORA" "$clicks" "$seconds" "$mixed"
  [ -z "$baseline" ] || flood_row before "$baseline" "$clicks" "$seconds" "$mixed"
done
