# Driving the real Tilora program for the end-to-end tests: a temporary home folder, starting and
# ending the program, finding its window, reading its client area off the screen, clicking and
# typing, F2 screenshots and the preferences file. Brings tests/support/x_session.sh with it.
# Needs TILORA (the program), REFERENCE_TOOL (tilora_reference_pictures), BOARD_SOLVER
# (tilora_board_solver), CLICK_WITNESS (tilora_click_witness), X_CLIENT (tilora_x_client) and
# EARLY_SIGNAL (the tilora_early_signal library) in the environment. With WINE_TEMPLATE there too,
# TILORA is the Windows program, run under wine (tests/support/wine_session.sh) once the X session
# is up.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_session.sh"

# The geometry of full, half and quarter size, indexed by the size mode.
WINDOW_WIDTHS=(1152 576 288)
WINDOW_HEIGHTS=(1408 704 352)
TILE_SIZES=(256 128 64)
TILES_X=(60 32 16)
TILES_Y=(320 160 80)
EMPTY_CELL_HEX=D9EDF0

# skip_scenario WHAT: the whole scenario does not apply to the Windows program.
skip_scenario() {
  skip_part "$@"
  exit 77
}

# A private home folder, and no environment that would choose the folder or the locale for us;
# for the Windows program a wine prefix of the scenario's own, whose per-user folder is then
# fresh too. USER_FOLDER is the game's per-user folder, USER_DATA_ROOT the first folder above it
# that a fresh start creates.
e2e_setup() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilora-e2e.XXXXXX")
  at_exit 'rm -rf "$WORK"'
  export HOME="$WORK/home"
  mkdir -p "$HOME"
  unset XDG_DATA_HOME LC_ALL LC_MESSAGES LANG LANGUAGE
  GAME_PID=""
  at_exit 'stop_process "$GAME_PID"'
  if on_windows; then
    wine_prefix_start
    USER_DATA_ROOT="$(wine_application_data)/fernwick game studio"
    USER_FOLDER="$USER_DATA_ROOT/Tilora"
  else
    USER_DATA_ROOT="$HOME/.local"
    USER_FOLDER="$HOME/.local/share/fernwick game studio/Tilora"
  fi
}

# make_references SIZE_MODE...: the reference pictures of each size in $WORK/ref<mode>/.
make_references() {
  local mode
  for mode in "$@"; do
    mkdir -p "$WORK/ref$mode"
    "$REFERENCE_TOOL" "$mode" "$WORK/ref$mode" || fail "reference pictures for size $mode"
  done
}

# e2e_start [SIZE_MODE...]: a private X session, a fresh home folder, and the reference pictures
# of the sizes given.
e2e_start() {
  x_session_start
  e2e_setup
  make_references "$@"
}

# game_start [PROGRAM]: starts the program (the built one by default) in the background.
game_start() {
  run_program "${1:-$TILORA}" >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  GAME_WINDOW=""
}

visible_game_window() {
  local id
  id=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Tilora - ' 2>/dev/null | head -n 1)
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
    GAME_WINDOW=$id
}

# Waits until the game's window is on the screen and reads its client geometry.
game_wait_window() {
  poll_until 10 visible_game_window || fail "no game window appeared; stderr: $(cat "$WORK/game.err")"
  read_client_geometry
}

# CLIENT_X, CLIENT_Y (screen position of the client area), CLIENT_W, CLIENT_H; FRAME_X, FRAME_Y
# (the frame's top-left corner, from the window manager's frame extents).
read_client_geometry() {
  local info extents
  info=$(xwininfo -id "$GAME_WINDOW") || fail "the game window is gone"
  CLIENT_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  CLIENT_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  CLIENT_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
  CLIENT_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$GAME_WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r FRAME_LEFT _ FRAME_TOP _ <<<"$extents"
  FRAME_X=$((CLIENT_X - ${FRAME_LEFT:-0}))
  FRAME_Y=$((CLIENT_Y - ${FRAME_TOP:-0}))
}

# frame_at X Y: the window's frame has its top-left corner there.
frame_at() {
  read_client_geometry
  [ "$FRAME_X" -eq "$1" ] && [ "$FRAME_Y" -eq "$2" ]
}

# grab_client OUT.ppm: the game window's client area as the screen shows it now.
grab_client() {
  read_client_geometry
  xwd -root -silent | convert xwd:- -crop "${CLIENT_W}x${CLIENT_H}+${CLIENT_X}+${CLIENT_Y}" +repage "$1"
}

same_pixels() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1
}

screen_shows() {
  grab_client "$WORK/screen.ppm" && same_pixels "$WORK/screen.ppm" "$1"
}

screen_differs_from() {
  grab_client "$WORK/screen.ppm" && ! same_pixels "$WORK/screen.ppm" "$1"
}

# expect_screen REFERENCE WHAT: the client area equals the picture within a few seconds.
expect_screen() {
  poll_until 5 screen_shows "$1" ||
    fail "$2: the screen differs from $(basename "$1") in $(differing_pixels "$WORK/screen.ppm" "$1") pixels"
}

# crop IN GEOMETRY OUT: a part of a picture, e.g. crop a.ppm 576x576+0+128 b.ppm.
crop() {
  convert "$1" -crop "$2" +repage "$3"
}

# expect_area SCREEN GEOMETRY REFERENCE WHAT: that part of a screen picture equals the reference.
expect_area() {
  crop "$1" "$2" "$WORK/area.ppm"
  same_pixels "$WORK/area.ppm" "$3" ||
    fail "$4: $(differing_pixels "$WORK/area.ppm" "$3") pixels differ from $(basename "$3")"
}

click() {
  xdotool mousemove --window "$GAME_WINDOW" "$1" "$2" click 1
}

press() {
  if [ -n "$X_SESSION_WM_PID" ]; then
    xdotool windowactivate --sync "$GAME_WINDOW" key "$1"
  else
    # With no window manager nothing activates a window: the focus is given to it directly.
    xdotool windowfocus --sync "$GAME_WINDOW" key "$1"
  fi
}

screenshot_complete() {
  local files=("$1"/Tilora\ *.bmp)
  [ -f "${files[0]}" ] && [ "$(stat -c %s "${files[0]}")" -eq $((54 + CLIENT_W * CLIENT_H * 3)) ] &&
    SHOT_FILE=${files[0]}
}

# take_screenshot FOLDER OUT.ppm: F2, then the new BMP in the data folder (SHOT_FILE) as a PPM.
# The game handles events in order, so once the file is complete every earlier click has been
# handled and drawn.
take_screenshot() {
  rm -f "$1"/Tilora\ *.bmp
  read_client_geometry
  press F2
  poll_until "${SHOT_WAIT_SECONDS:-5}" screenshot_complete "$1" ||
    fail "F2 wrote no complete screenshot into $1"
  convert "bmp:$SHOT_FILE" "$2"
}

# settle FOLDER: every input sent so far has been handled and drawn; the screen is in $WORK/settled.ppm
# and equals the F2 picture. The screen may catch up a moment after the file is written: wine puts
# a Windows program's drawing on the X server only once the program waits for input again, and a
# key that was waiting already is handled before that.
settle() {
  take_screenshot "$1" "$WORK/shot.ppm"
  expect_screen "$WORK/shot.ppm" "the F2 picture"
  cp "$WORK/screen.ppm" "$WORK/settled.ppm"
}

# game_memory_kb FIELD: a memory figure of the running game in kB from its /proc status, e.g.
# VmRSS (resident now) or VmHWM (the resident peak).
game_memory_kb() {
  awk -v name="$1:" '$1 == name { print $2 }' "/proc/$GAME_PID/status"
}

# Starts the game's resident peak (VmHWM) anew from what it holds now.
game_reset_memory_peak() {
  echo 5 >"/proc/$GAME_PID/clear_refs"
}

# game_wait_exit: waits for the program to end and sets GAME_STATUS.
game_wait_exit() {
  poll_until 10 process_gone "$GAME_PID" || fail "the game did not end"
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
  GAME_PID=""
}

# expect_clean_exit HOW: the game ended with exit code 0.
expect_clean_exit() {
  [ "$GAME_STATUS" -eq 0 ] ||
    fail "$1 ended the game with exit code $GAME_STATUS; stderr: $(cat "$WORK/game.err")"
}

game_quit_with_escape() {
  press Escape
  game_wait_exit
  expect_clean_exit Escape
}

# The close request, as the window manager's close button sends it.
game_close_window() {
  wmctrl -i -c "$GAME_WINDOW"
  game_wait_exit
  expect_clean_exit "the close request"
}

# expect_prefs FILE SIZE_MODE: the file holds exactly what the game writes for that size.
expect_prefs() {
  printf '\xEF\xBB\xBF\r\n; Tilora Preferences\r\n[General]\r\nSize = %s\r\n' "$2" >"$WORK/expected.prefs"
  [ -f "$1" ] || fail "no preferences file $1"
  cmp "$1" "$WORK/expected.prefs" || fail "$1 is not the preferences file of size $2: $(od -c "$1")"
}

# The window's client size reaches that of the size mode.
window_has_size() {
  read_client_geometry
  [ "$CLIENT_W" -eq "${WINDOW_WIDTHS[$1]}" ] && [ "$CLIENT_H" -eq "${WINDOW_HEIGHTS[$1]}" ]
}

# expect_window_size SIZE_MODE
expect_window_size() {
  window_has_size "$1" ||
    fail "client area ${CLIENT_W}x${CLIENT_H}, expected ${WINDOW_WIDTHS[$1]}x${WINDOW_HEIGHTS[$1]}"
}

# cell_geometry MODE COLUMN ROW: the crop geometry of one cell.
cell_geometry() {
  local tile=${TILE_SIZES[$1]}
  echo "${tile}x${tile}+$((TILES_X[$1] + $2 * tile))+$((TILES_Y[$1] + $3 * tile))"
}

# empty_cell SCREEN MODE: "column row" of the one cell that is a single flat panel colour.
empty_cell() {
  local tile=${TILE_SIZES[$2]} index=0 found="" colours colour
  while read -r colours colour; do
    if [ "$colours" = 1 ] && [ "$colour" = "$EMPTY_CELL_HEX" ]; then
      [ -z "$found" ] || fail "more than one empty cell"
      found="$((index % 4)) $((index / 4))"
    fi
    index=$((index + 1))
  done < <(convert "$1" -crop "$((4 * tile))x$((4 * tile))+${TILES_X[$2]}+${TILES_Y[$2]}" +repage \
    -crop "${tile}x${tile}" +repage -format '%k %[hex:p{0,0}]\n' info:)
  [ "$index" -eq 16 ] && [ -n "$found" ] || fail "no empty cell on the board"
  echo "$found"
}

# cell_origin MODE COLUMN ROW: "x y" of the top-left pixel of a cell.
cell_origin() {
  local tile=${TILE_SIZES[$1]}
  echo "$((TILES_X[$1] + $2 * tile)) $((TILES_Y[$1] + $3 * tile))"
}

# cell_centre MODE COLUMN ROW: "x y" of the centre of a cell.
cell_centre() {
  local tile=${TILE_SIZES[$1]}
  echo "$((TILES_X[$1] + $2 * tile + tile / 2)) $((TILES_Y[$1] + $3 * tile + tile / 2))"
}

# The full scene is up: the header between the buttons shows, which neither the splash nor the
# title has. Needs the references of that size.
board_scene_shown() {
  local mode=$1 tile=${TILE_SIZES[$1]} width=${WINDOW_WIDTHS[$1]}
  local middle="$((width / 2 + width / 18))x${tile}+$((tile * 3 / 4))+0"
  grab_client "$WORK/screen.ppm" || return 1
  crop "$WORK/ref$mode/header.ppm" "$middle" "$WORK/header-middle.ppm"
  crop "$WORK/screen.ppm" "$middle" "$WORK/screen-middle.ppm"
  same_pixels "$WORK/screen-middle.ppm" "$WORK/header-middle.ppm"
}

# wait_for_board MODE: the opening is over and the board is shown (the timer has stopped).
wait_for_board() {
  poll_until 8 board_scene_shown "$1" || fail "the board never came at size $1"
}

# expect_unchanged BEFORE WHAT FOLDER: after the inputs sent, the screen still equals BEFORE.
expect_unchanged() {
  settle "$3"
  same_pixels "$WORK/settled.ppm" "$1" ||
    fail "$2 changed $(differing_pixels "$WORK/settled.ppm" "$1") pixels"
}

# expect_changed BEFORE WHAT FOLDER: after the inputs sent, the screen differs from BEFORE.
expect_changed() {
  settle "$3"
  ! same_pixels "$WORK/settled.ppm" "$1" || fail "$2 changed nothing"
}

# solve_settled_board MODE: reads the board of $WORK/settled.ppm; SOLVE_STATUS 0 with the solving
# clicks in $WORK/clicks, or 3 when the board has no solution.
solve_settled_board() {
  SOLVE_STATUS=0
  "$BOARD_SOLVER" "$WORK/settled.ppm" "$WORK/ref$1" "${TILES_X[$1]}" "${TILES_Y[$1]}" \
    "${TILE_SIZES[$1]}" >"$WORK/clicks" || SOLVE_STATUS=$?
  case $SOLVE_STATUS in
    0 | 3) ;;
    2) fail "a cell of the board shows no tile and is not empty" ;;
    *) fail "the board solver failed with status $SOLVE_STATUS" ;;
  esac
}

# deal_until_solvable FOLDER: at half size on the board, shuffles until the deal can be solved
# (about every second one cannot) and sets SOLVING_CLICKS to the cells to click, "column row".
deal_until_solvable() {
  local deal
  settle "$1"
  for ((deal = 1; ; deal++)); do
    solve_settled_board 1
    [ "$SOLVE_STATUS" -eq 3 ] || break
    ((deal < 40)) || fail "$deal deals in a row could not be solved"
    click 64 64
    settle "$1"
  done
  mapfile -t SOLVING_CLICKS <"$WORK/clicks"
}

# The centre of a cell at half size as the flood tool's "x,y".
cell_point() {
  local x y
  read -r x y < <(cell_centre 1 "$1" "$2")
  echo "$x,$y"
}

# find_cycle sets CYCLE: the cells that move the empty cell of $WORK/settled.ppm (at half size)
# round the 2 x 2 block of cells it is in a corner of: its row neighbour, the cell diagonal to it,
# its column neighbour, and back. Twelve such clicks give the board it had, and any click lost,
# added or taken out of order leaves another one.
find_cycle() {
  local column row other_column other_row
  read -r column row < <(empty_cell "$WORK/settled.ppm" 1)
  other_column=$((column > 0 ? column - 1 : column + 1))
  other_row=$((row > 0 ? row - 1 : row + 1))
  CYCLE=("$(cell_point "$other_column" "$row")" "$(cell_point "$other_column" "$other_row")"
    "$(cell_point "$column" "$other_row")" "$(cell_point "$column" "$row")")
}
