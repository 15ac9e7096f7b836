#!/usr/bin/env bash
# The opening as a player sees it: the splash from the moment the window appears, the title about
# a second later, the board about a second after that, and then no change at all.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 1
launched=$(now_ms)
game_start
game_wait_window
expect_window_size 1

grab_client "$WORK/first.ppm"
splash_seen=$(now_ms)
same_pixels "$WORK/first.ppm" "$WORK/ref1/splash.ppm" ||
  fail "the window appeared without the splash: $(differing_pixels "$WORK/first.ppm" "$WORK/ref1/splash.ppm") pixels differ"

poll_until 5 screen_shows "$WORK/ref1/title.ppm" || fail "the title never came"
title_seen=$(now_ms)
title_missed=${POLL_MISSED_AT:-$splash_seen}
poll_until 5 screen_differs_from "$WORK/ref1/title.ppm" || fail "the title stayed"
board_seen=$(now_ms)
board_missed=${POLL_MISSED_AT:-$title_seen}
cp "$WORK/screen.ppm" "$WORK/board.ppm"

# About a second each; the bounds leave room for a loaded machine, not for a missing tick. A
# picture came after the last look that missed it and by the look that found it, so each lasted
# between two bounds; a slow look widens them, and only a length that they prove wrong fails. The
# splash came at the latest with the first look at the window.
for step in "splash $launched $splash_seen $title_missed $title_seen 400" \
  "title $title_missed $title_seen $board_missed $board_seen 600"; do
  read -r name came_after came_by went_after went_by shortest <<<"$step"
  (( went_by - came_after >= shortest )) || fail "the $name lasted at most $((went_by - came_after)) ms"
  (( went_after - came_by <= 2500 )) || fail "the $name lasted at least $((went_after - came_by)) ms"
done

crop "$WORK/ref1/header.ppm" 320x128+96+0 "$WORK/header-middle.ppm"
expect_area "$WORK/board.ppm" 320x128+96+0 "$WORK/header-middle.ppm" "the header between the buttons"
crop "$WORK/ref1/board.ppm" 576x32+0+0 "$WORK/board-top.ppm"
expect_area "$WORK/board.ppm" 576x32+0+128 "$WORK/board-top.ppm" "the board's top margin"
empty_cell "$WORK/board.ppm" 1 >/dev/null

# A desktop shell attaches the window to the launcher whose StartupWMClass is the window's class.
if on_windows; then
  skip_part "the window's class: the Windows program has no desktop entry"
else
  desktop_entry="$(dirname "$0")/../../platform/linux/example.velliston_interactive.Tilora.desktop"
  launcher_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  window_class=$(xprop -id "$GAME_WINDOW" WM_CLASS | sed -n 's/^.* = "[^"]*", "\([^"]*\)"$/\1/p')
  [ -n "$launcher_class" ] && [ "$window_class" = "$launcher_class" ] ||
    fail "the window's class '$window_class' is not the desktop entry's '$launcher_class'"
fi

# The timer stopped at its second tick: a third would have come a second later.
sleep 1.5
grab_client "$WORK/later.ppm"
same_pixels "$WORK/later.ppm" "$WORK/board.ppm" || fail "the board changed without input"
settle "$USER_FOLDER"
same_pixels "$WORK/settled.ppm" "$WORK/board.ppm" || fail "F2 changed the screen"
game_quit_with_escape
