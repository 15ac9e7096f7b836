#!/usr/bin/env bash
# Preferences edited by hand: names in any letter case, other line ends and no byte-order mark
# are read; a size the game does not have, and bytes that are no preferences file at all, give
# half size. Each run saves the size it used, in the game's own form.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start

# The junk: binary bytes with NULs, CRs, brackets and equals signs, but no Size key.
junk_file() {
  printf '\x89PNG\r\n\x1a\n\x00\x00[\xff\xfe]\r=\x00=\x80\x81\r\n'
  awk 'BEGIN { srand(7); for (i = 0; i < 2048; i++) printf "%c", 1 + int(rand() * 250) }' | tr -d 'Ss'
}

# Each case: a name, the file's contents (printf format or the junk), the size used and saved.
run_case() {
  local name=$1 expected=$2
  mkdir -p "$USER_FOLDER"
  cat >"$USER_FOLDER/Tilora.prefs"
  game_start
  game_wait_window
  window_has_size "$expected" || fail "$name: client area ${CLIENT_W}x${CLIENT_H}"
  game_quit_with_escape
  expect_prefs "$USER_FOLDER/Tilora.prefs" "$expected"
  [ -z "$(grep -v -e '^INFO' "$WORK/game.err" || true)" ] || fail "$name: the game wrote $(cat "$WORK/game.err")"
}

printf '\xEF\xBB\xBF\r\n[General]\r\nSize = 2\r\n' | run_case "Size = 2" 2
printf '[GENERAL]\nsize=0\n' | run_case "[GENERAL] size=0" 0
printf '\xEF\xBB\xBF\r\n[General]\r\nSize = 7\r\n' | run_case "Size = 7" 1
printf '\xEF\xBB\xBF\r\n[General]\r\nSize = -1\r\n' | run_case "Size = -1" 1
junk_file | run_case "junk bytes" 1
