#!/usr/bin/env bash
# The credits panel in Hungarian for a Hungarian locale, in English for any other or none.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 1

# LANG, LC_MESSAGES, LC_ALL, the panel expected.
for case in "hu_HU.UTF-8 - - hu" "en_US.UTF-8 - - en" "- hu_HU.UTF-8 - hu" "hu_HU.UTF-8 - C en" "- - - en"; do
  read -r lang messages all panel <<<"$case"
  unset LANG LC_MESSAGES LC_ALL
  [ "$lang" = - ] || export LANG=$lang
  [ "$messages" = - ] || export LC_MESSAGES=$messages
  [ "$all" = - ] || export LC_ALL=$all
  game_start
  game_wait_window
  wait_for_board 1
  click 512 64
  settle "$USER_FOLDER"
  expect_area "$WORK/settled.ppm" 576x576+0+128 "$WORK/ref1/credits-$panel.ppm" "credits for '$case'"
  game_quit_with_escape
done
