#!/usr/bin/env bash
# Real-window test of a platform shell: runs the probe program under a private Xvfb display with
# the openbox window manager, drives it with xdotool and wmctrl, and checks the events it prints
# and the pixels on the screen. Usage: window_test.sh PROBE ICON_PNG WORK_FOLDER_PREFIX
# ICON_PNG is the picture the window's icon shows, at its own size or one the system derived.
# Each run works in a folder of its own, named after the prefix, so that runs can overlap.
# With WINE_TEMPLATE in the environment the probe is a Windows program, run under wine.
set -euo pipefail
source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/../support/wine_session.sh"

probe="$1"
icon="$2"
mkdir -p "$(dirname "$3")"
work=$(mktemp -d "$3.XXXXXX")
at_exit 'rm -rf "$work"'
cd "$work"

screen_width=1280
screen_height=1024

# Like the session's fail, with the events the probe printed so far.
fail() {
  echo "FAIL: $*" >&2
  if [ -f events.log ]; then
    echo "--- events so far:" >&2
    cat events.log >&2
  fi
  exit 1
}

# wait_for SECONDS CONDITION: polls the shell condition until it holds or the time is up.
wait_for() {
  local seconds="$1"
  shift
  poll_until "$seconds" eval "$*"
}

# --- No display at all: the window cannot open and the error goes to standard error.
if on_windows; then
  skip_part "no display at all: wine shows windows on the display it was made for"
else
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$probe" 10 10 none.ppm >nodisplay.out 2>nodisplay.err
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "without a display the probe ended with $status"
  grep -qx "open failed" nodisplay.out || fail "OpenGameWindow did not fail without a display"
  grep -qx "Tilora::ERROR: Unable to open window." nodisplay.err ||
    fail "the error box text did not reach standard error: $(cat nodisplay.err)"
fi

# --- A private display with openbox.
x_session_start "${screen_width}x${screen_height}"
if on_windows; then
  wine_prefix_start
fi

seen=0
probe_pid=0
window=""

start_probe() {
  seen=0
  : >events.log
  run_program "$probe" "$1" "$2" expected.ppm >events.log 2>probe.err &
  probe_pid=$!
  at_exit "stop_process $probe_pid"
  window=$(timeout 10 xdotool search --sync --name '^Tilora shell probe$' | head -n 1) ||
    fail "the probe window did not map"
}

# The events the probe printed so far, one a line; a Windows program ends its lines with CR LF.
events() {
  tr -d '\r' <events.log
}

# Expects exactly these next lines of the probe's events.
expect() {
  local count=$#
  wait_for 5 "[ \$(wc -l <events.log) -ge $((seen + count)) ]" ||
    fail "expected: $*"
  local line
  for want in "$@"; do
    seen=$((seen + 1))
    line=$(events | sed -n "${seen}p")
    [ "$line" = "$want" ] || fail "event $seen is '$line', expected '$want'"
  done
}

# Input that must yield nothing: F2 follows it, and command 0 has to be the very next event.
expect_nothing_from() {
  xdotool "$@"
  xdotool key F2
  expect "command 0"
}

geometry_field() {
  xwininfo -id "$window" | awk -v field="$1" -F: '$1 ~ field { gsub(/ /, "", $2); print $2 }'
}

client_x() { geometry_field "Absolute upper-left X"; }
client_y() { geometry_field "Absolute upper-left Y"; }
client_width() { geometry_field "^ *Width"; }
client_height() { geometry_field "^ *Height"; }

# The window manager's frame: left, right, top, bottom.
frame_extents() {
  xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','
}

frame_x() { echo $(($(client_x) - $(frame_extents | awk '{print $1}'))); }
frame_y() { echo $(($(client_y) - $(frame_extents | awk '{print $3}'))); }

# Pointer position in client coordinates.
at() {
  echo "$(($(client_x) + $1)) $(($(client_y) + $2))"
}

screen_matches() {
  local geometry
  geometry="$(client_width)x$(client_height)+$(client_x)+$(client_y)"
  import -window root -crop "$geometry" +repage capture.ppm 2>/dev/null || return 1
  [ "$(compare -metric AE expected.ppm capture.ppm null: 2>&1)" = "0" ]
}

# The client area must show exactly the probe's expected picture (repaints may take a moment).
check_screen() {
  wait_for 3 screen_matches || fail "the screen does not show the canvas: $1"
}

check_centred() {
  local extents left right top bottom width height
  wait_for 3 'xprop -id "$window" _NET_FRAME_EXTENTS | grep -q "="' || fail "no frame extents"
  read -r left right top bottom <<<"$(frame_extents)"
  width=$(($(client_width) + left + right))
  height=$(($(client_height) + top + bottom))
  local want_x=$(((screen_width - (width < screen_width ? width : screen_width)) / 2))
  local want_y=$(((screen_height - (height < screen_height ? height : screen_height)) / 2))
  wait_for 3 '[ "$(frame_x) $(frame_y)" = "$want_x $want_y" ]' ||
    fail "frame at $(frame_x),$(frame_y), centred would be $want_x,$want_y"
}

# The window's first icon is the icon picture, upright, as 0xAARRGGBB values: at the picture's own
# size pixel for pixel; at a smaller size that the window system derived from it, each icon pixel
# whose square of the picture has one colour shows that colour, and some of those squares lie in
# the picture's second colour, the logo's.
check_icon() {
  local side picture_side
  xprop -id "$window" -f _NET_WM_ICON 32x ' $0+' _NET_WM_ICON | sed 's/^[^ ]* //' | tr -d ' ' |
    tr ',' '\n' >icon.values
  side=$(head -n 1 icon.values)
  picture_side=$(identify -format '%w' "$icon")
  [[ "$side" =~ ^0x[0-9a-f]+$ ]] && ((side > 0 && picture_side % side == 0)) &&
    [ "$(sed -n 2p icon.values)" = "$side" ] ||
    fail "the window's icon is no square of $picture_side pixels or a part of that side:" \
      "$(head -n 2 icon.values | tr '\n' ' ')"
  local verdict
  verdict=$(convert "$icon" -alpha on -depth 8 txt:- |
    awk -v side=$((side)) -v scale=$((picture_side / side)) '
    NR == FNR { value[NR] = $0; next }
    /^#/ { next }
    {
      split($1, at, /[,:]/)
      colour = tolower(substr($3, 8, 2) substr($3, 2, 6))
      block = int(at[2] / scale) * side + int(at[1] / scale)
      if (!(block in first)) {
        first[block] = colour
      } else if (first[block] != colour) {
        mixed[block] = 1
      }
      if (background == "") { background = colour }
    }
    END {
      for (block in first) {
        if (block in mixed) { continue }
        if (value[3 + block] != "0x" first[block]) { wrong++ }
        if (first[block] != background) { logo++ }
      }
      print wrong + 0, logo + 0
    }' icon.values -)
  [ "$verdict" != "${verdict#0 }" ] && [ "${verdict#0 }" -gt 0 ] ||
    fail "the window's $((side))-pixel icon is not the icon picture" \
      "(wrong pixels, logo pixels: $verdict)"
}

cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$probe_pid/stat"
}

# --- The window as it opens.
start_probe 300 200
expect "saved 1 300 200" "tick 0" "tick 0"
[ "$(xdotool getwindowname "$window")" = "Tilora shell probe" ] || fail "wrong title"
check_icon
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 300 by 200" <<<"$hints" && grep -q "maximum size: 300 by 200" <<<"$hints" ||
  fail "the window can be resized: $hints"
check_centred
check_screen "the first frame"

# --- A pass that changes a small area: the shell may put up that area alone, and the screen
# still equals the whole buffer.
xdotool key m
expect "command 13" "saved 2 300 200"
check_screen "after a pass that changed a small area"

# --- Clicks and what is not a click.
xdotool mousemove $(at 10 20) click 1
expect "click 10 20"
xdotool mousemove $(at 299 199) click 1
expect "click 299 199"
xdotool mousemove $(at 0 0) click 1
expect "click 0 0"
# Drags at a hand's pace: synthetic moves within microseconds of the grab can reach SDL only
# after it, with the position from before.
expect_nothing_from mousemove $(at 5 5) mousedown 1 sleep 0.1 mousemove $(at 360 260) sleep 0.1 \
  mouseup 1
xdotool mousemove $(at 5 5) mousedown 1 sleep 0.1 mousemove $(at 360 260) sleep 0.1 \
  mousemove $(at 7 8) sleep 0.1 mouseup 1
expect "click 7 8"
expect_nothing_from mousemove $(at 50 50) click 3
expect_nothing_from mousemove $(at 50 50) click 2
expect_nothing_from mousemove $(at 50 50) click 4 click 5 mousemove $(at 60 70)
expect_nothing_from mousemove $(at 150 -10) mousedown 1 sleep 0.1 mousemove $(at 150 100) sleep 0.1 \
  mouseup 1
xdotool mousemove $(at 30 40) click --repeat 2 --delay 80 1
expect "click 30 40" "click 30 40"

# --- Shortcuts: exact modifiers, the focus keys, repeats of a held key.
xdotool key F2
expect "command 0"
expect_nothing_from key shift+F2 ctrl+F2 alt+F2 ctrl+Escape Tab shift+Tab
xdotool keydown F2
sleep 1.5
xdotool keyup F2
wmctrl -c "Tilora shell probe"
wait_for 5 'events | grep -q "^close$"' || fail "no close request after holding F2"
held=$(events | sed -n "$((seen + 1)),\$p" | sed '/^close$/q')
repeats=$(grep -c "^command 0$" <<<"$held" || true)
[ "$repeats" -ge 3 ] || fail "holding F2 gave $repeats commands"
[ "$(grep -vc "^command 0$" <<<"$held")" -eq 1 ] || fail "unexpected events while F2 was held"
seen=$((seen + repeats + 1))

# --- Close requests leave the window open; a hang-up of the terminal is one, as SIGTERM is.
xdotool key alt+F4
expect "close"
if on_windows; then
  skip_part "hang-up and SIGTERM: a Windows program has no POSIX signals"
else
  kill -HUP "$probe_pid"
  expect "close"
  kill -TERM "$probe_pid"
  expect "close"
fi
xwininfo -id "$window" | grep -q "IsViewable" || fail "the window went away on a close request"

# --- An idle probe takes no processor time (a busy loop would take about 100 ticks here).
before=$(cpu_ticks)
sleep 1
idle=$(($(cpu_ticks) - before))
[ "$idle" -le 5 ] || fail "the idle probe used $idle clock ticks in one second"

# --- Repaints from the back buffer: covered and uncovered, minimised and restored.
xmessage -geometry 220x140+$(($(client_x) + 20))+$(($(client_y) + 20)) -title Cover cover &
cover=$!
at_exit "stop_process $cover"
timeout 10 xdotool search --sync --name '^Cover$' >/dev/null || fail "no covering window"
wait_for 3 '! screen_matches' || fail "the covering window did not cover"
kill "$cover"
check_screen "after being uncovered"
xdotool windowminimize "$window"
wait_for 3 'xwininfo -id "$window" | grep -q IsUnMapped' || fail "the window did not minimise"
xdotool windowactivate "$window"
check_screen "after being restored"

# --- Another window: the pointer is free for it after a grab, and a click on the canvas of the
# inactive window activates the window and counts.
xmessage -geometry 100x60+0+0 -title Other other &
other=$!
at_exit "stop_process $other"
other_window=$(timeout 10 xdotool search --sync --name '^Other$' | head -n 1) ||
  fail "no other window"
# A press on the canvas released off it is no click, and the pointer is let go at once: a click on
# the other window reaches it, with no other input in between.
xdotool windowactivate --sync "$window"
xdotool mousemove $(at 5 5) mousedown 1 sleep 0.1 mousemove $(at 360 260) sleep 0.1 mouseup 1
xdotool mousemove --window "$other_window" 50 30 click 1
wait_for 3 '[ "$(xdotool getactivewindow)" = "$other_window" ]' ||
  fail "a click on another window after a press released off the canvas did not reach it"
xdotool windowactivate --sync "$other_window"
xdotool mousemove $(at 280 190) click 1
expect "click 280 190"
wait_for 3 '[ "$(xdotool getactivewindow)" = "$window" ]' || fail "the click left the window inactive"
stop_process "$other"

# --- Resizing keeps the frame's corner where the user moved it, and the canvas picture.
move_frame_to "$window" 100 120
wait_for 3 '[ "$(frame_x) $(frame_y)" = "100 120" ]' || fail "the window did not move"
xdotool key r
expect "command 10" "saved 3 450 300"
[ "$(frame_x) $(frame_y)" = "100 120" ] || fail "resizing moved the frame to $(frame_x),$(frame_y)"
[ "$(client_width)x$(client_height)" = "450x300" ] || fail "the window did not resize"
check_screen "after resizing window and canvas"
xdotool key m
expect "command 13" "saved 4 450 300"
check_screen "after a small pass on the resized window"
xdotool key g
expect "command 11" "saved 5 490 340"
check_screen "with the face colour beside the canvas"
xdotool key m
expect "command 13" "saved 6 490 340"
check_screen "after a small pass with the face colour beside the canvas"

# --- The error box, with its title, closed with its OK button's key.
xdotool key e
expect "command 12"
# SDL names the box in UTF-8 only, which this xdotool does not search; xwininfo lists it.
box_id() { xwininfo -root -tree | awk '/"Probe::ERROR"/ && !found { print $1; found = 1 }'; }
wait_for 10 '[ -n "$(box_id)" ]' || fail "no error box"
box=$(box_id)
xdotool windowactivate --sync "$box" key Return
expect "error box closed"

# --- Escape ends the probe.
xdotool windowactivate --sync "$window" key Escape
expect "command 1"
wait_for 5 '! kill -0 "$probe_pid" 2>/dev/null' || fail "the probe did not end"
status=0
wait "$probe_pid" || status=$?
[ "$status" -eq 0 ] || fail "the probe ended with status $status: $(cat probe.err)"

# --- A window taller than the screen sits at its top edge. Windows makes it no taller than the
# screen and its frame: the probe then draws at the client size granted.
start_probe 300 1100
if on_windows; then
  wait_for 5 '[ "$(wc -l <events.log)" -ge 1 ]' || fail "the tall probe saved no picture"
  read -r saved count width height <<<"$(events | head -n 1)"
  [ "$saved $count $width" = "saved 1 300" ] && ((height < 1100)) &&
    [ "$height" = "$(client_height)" ] || fail "the tall window's client area: $(events | head -n 1)"
else
  expect "saved 1 300 1100"
fi
check_centred
[ "$(frame_y)" = "0" ] || fail "the tall window's frame is at y $(frame_y)"
xdotool windowactivate --sync "$window" key Escape
wait_for 5 '! kill -0 "$probe_pid" 2>/dev/null' || fail "the tall probe did not end"

echo "window test passed"
