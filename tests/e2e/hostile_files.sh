#!/usr/bin/env bash
# The data folder as a careless user or a hostile environment leaves it: a pipe or a link at the
# name of the coming screenshot, a preferences file of megabytes, a disk that takes no byte, a
# folder that takes no new file. The game goes on and ends normally, its memory stays bounded,
# and the old preferences file survives every save that fails.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start
mkdir -p "$USER_FOLDER"
printf 'kept' >"$WORK/outside.bmp"

# plant_at_coming_names pipe|link: a pipe, or a link to $WORK/outside.bmp, at the screenshot name
# of each of the next seconds.
plant_at_coming_names() {
  local now second name
  now=$(date +%s)
  for ((second = now; second < now + 10; second++)); do
    name="$USER_FOLDER/Tilora $(date -d "@$second" '+%d-%m-%Y %H-%M-%S').bmp"
    case $1 in
      pipe) mkfifo "$name" ;;
      link) ln -s "$WORK/outside.bmp" "$name" ;;
    esac
  done
}

# expect_planted_names_kept TEST_FLAG: every screenshot name still holds what was planted there.
expect_planted_names_kept() {
  local name
  for name in "$USER_FOLDER"/Tilora\ *.bmp; do
    test "$1" "$name" || fail "F2 replaced the planted $(basename "$name")"
  done
}

# F2 refuses the name silently and the game goes on: Escape is answered.
planted_kinds=("pipe -p" "link -L")
if on_windows; then
  skip_part "a link at the screenshot's name: wine shows a POSIX link as the file it names"
  planted_kinds=("pipe -p")
fi
for planted in "${planted_kinds[@]}"; do
  read -r kind test_flag <<<"$planted"
  rm -f "$USER_FOLDER"/Tilora\ *.bmp
  plant_at_coming_names "$kind"
  game_start
  game_wait_window
  press F2
  game_quit_with_escape
  expect_planted_names_kept "$test_flag"
  [ "$(cat "$WORK/outside.bmp")" = kept ] || fail "F2 wrote through a link"
done
rm -f "$USER_FOLDER"/Tilora\ *.bmp

# peak_kib: the running game's peak resident memory in KiB.
peak_kib() {
  local peak
  peak=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$GAME_PID/status")
  [ -n "$peak" ] || fail "no peak memory in /proc/$GAME_PID/status"
  echo "$peak"
}

# A preferences file of ten megabytes of short lines is read only in its first part: the window
# opens at the size named there, the peak memory stays where it is with the game's own file, and
# the end saves the game's own file in its place.
printf '\xEF\xBB\xBF\r\n[General]\r\nSize = 2\r\n' >"$USER_FOLDER/Tilora.prefs"
game_start
game_wait_window
normal_peak=$(peak_kib)
game_quit_with_escape
{
  printf '[General]\r\nSize = 2\r\n'
  yes a | head -c 10000000 || true
} >"$USER_FOLDER/Tilora.prefs"
game_start
game_wait_window
expect_window_size 2
large_peak=$(peak_kib)
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 2
((large_peak - normal_peak < 4096)) ||
  fail "a preferences file of 10 MB took the peak memory from $normal_peak KiB to $large_peak KiB"

# write_limited_game: a program that starts the game with a file-size limit of 0, so that no
# file can take a byte, as on a full disk. Its standard error goes through a pipe, which the
# limit does not bind, as a terminal's does not.
write_limited_game() {
  cat >"$WORK/limited-game" <<SCRIPT
#!/usr/bin/env bash
exec 2> >(cat >&2)
ulimit -f 0
exec "$TILORA"
SCRIPT
  chmod +x "$WORK/limited-game"
}

# A disk that takes no byte: the save fails as a value, the old file stays, the exit code is 0;
# F2 leaves no file behind.
# A hand-edited file, so that the game's own save would differ from it.
printf '[General]\nSize=2\n' >"$WORK/hand-edited.prefs"
if on_windows; then
  skip_part "a disk that takes no byte: wine ends a program at the file-size limit that stands for it"
else
  write_limited_game
  cp "$WORK/hand-edited.prefs" "$USER_FOLDER/Tilora.prefs"
  game_start "$WORK/limited-game"
  game_wait_window
  expect_window_size 2
  press F2
  game_quit_with_escape
  cmp "$USER_FOLDER/Tilora.prefs" "$WORK/hand-edited.prefs" ||
    fail "the failed save changed the old file: $(od -c "$USER_FOLDER/Tilora.prefs")"
  [ "$(ls "$USER_FOLDER")" = Tilora.prefs ] || fail "the failed writes left files: $(ls "$USER_FOLDER")"
fi

# folder_takes_new_file FOLDER: a new file can be made there.
folder_takes_new_file() {
  touch "$1/probe" 2>/dev/null && rm -f "$1/probe"
}

# A folder that takes no new file but holds a writable preferences file: the save writes it in
# place. The mode bits bind everyone but root; for root the immutable attribute does.
cp "$WORK/hand-edited.prefs" "$USER_FOLDER/Tilora.prefs"
chmod a-w "$USER_FOLDER"
at_exit 'chattr -i "$USER_FOLDER" 2>/dev/null; chmod u+w "$USER_FOLDER"'
if folder_takes_new_file "$USER_FOLDER"; then
  chattr +i "$USER_FOLDER" 2>/dev/null || true
fi
if folder_takes_new_file "$USER_FOLDER"; then
  echo "SKIP: no way to make a folder take no new file here (mode bits and chattr +i)" >&2
else
  game_start
  game_wait_window
  expect_window_size 2
  game_quit_with_escape
  expect_prefs "$USER_FOLDER/Tilora.prefs" 2
fi
