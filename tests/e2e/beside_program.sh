#!/usr/bin/env bash
# A preferences file beside the program makes that folder the data folder: its size is used,
# screenshots and the saved size go there, and the per-user folder is neither created nor read;
# also in a folder whose name has letters of other scripts.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start
for folder_name in "portable tilora" "hordozható Tilora 遊戲"; do
  program_folder="$WORK/$folder_name"
  mkdir -p "$program_folder"
  program="$program_folder/$(basename "$TILORA")"
  cp "$TILORA" "$program"
  printf '[General]\nSize=2\n' >"$program_folder/Tilora.prefs"

  game_start "$program"
  game_wait_window
  expect_window_size 2
  settle "$program_folder"
  game_quit_with_escape
  expect_prefs "$program_folder/Tilora.prefs" 2
  [ ! -e "$USER_DATA_ROOT" ] || fail "the per-user folder was created: $(find "$USER_DATA_ROOT")"
done
