#!/usr/bin/env bash
# The setup program under wine, as a player's machine runs it. A silent install puts the game's
# files into Program Files, a Start-menu shortcut for every user and the entry of the installed
# programs (name, version, publisher, icon, size, uninstaller); the installed game starts, shows
# its window and keeps the player's file in %APPDATA%; the silent uninstaller removes every file
# it installed, the folder, the shortcut and the entry, and leaves the player's folder. Installed
# into a folder that holds files of its own, the uninstaller leaves those and the folder.
# Usage: windows_setup_test.sh SETUP RELEASE_FOLDER, with WINE_TEMPLATE in the environment.
set -euo pipefail
source "$(dirname "$0")/../e2e/game_driver.sh"

setup=$1
release=$2
released_files=(tilora.exe README.txt LICENSE.txt)
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilora'

x_session_start
e2e_setup
drive_c="$WINEPREFIX/drive_c"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tilora.lnk"

wine_command() {
  "$WINE_RUN" --desktop "$WINEPREFIX" "$@" </dev/null
}

# entry_value NAME: the data of the uninstall entry's value, as reg prints it; fails without it.
entry_value() {
  wine_command reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print; found = 1 }
      END { exit !found }'
}

entry_gone() {
  ! wine_command reg query "$entry" >/dev/null 2>&1
}

# install FOLDER WINDOWS_FOLDER [ARGUMENT]: a silent install, which leaves the release's files,
# the uninstaller, the shortcut and the entry.
install() {
  local folder=$1 windows_folder=$2
  shift 2
  wine_command "$setup" /S "$@" || fail "the setup program failed"
  local file
  for file in "${released_files[@]}"; do
    cmp -s "$folder/$file" "$release/$file" || fail "$folder/$file is not the release's $file"
  done
  [ -f "$folder/uninstall.exe" ] || fail "no uninstaller in $folder"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  # The shortcut's link information names the program's path.
  grep -qaF "$windows_folder\\tilora.exe" "$shortcut" ||
    fail "the shortcut does not lead to $windows_folder\\tilora.exe"
  expect_entry "$folder" "$windows_folder"
}

# expect_entry FOLDER WINDOWS_FOLDER: the uninstall entry of an installation into that folder,
# with the size of the files installed there, in kilobytes rounded up.
expect_entry() {
  local bytes=0 file
  for file in "${released_files[@]}" uninstall.exe; do
    bytes=$((bytes + $(stat -c %s "$1/$file")))
  done
  local expected=(
    "DisplayName=Tilora"
    "DisplayVersion=1.0.0.0"
    "Publisher=Velliston Interactive"
    "DisplayIcon=$2\\tilora.exe,0"
    "InstallLocation=$2"
    "UninstallString=\"$2\\uninstall.exe\""
    "QuietUninstallString=\"$2\\uninstall.exe\" /S"
    "EstimatedSize=$(printf '0x%x' $(((bytes + 1023) / 1024)))"
  )
  local pair value
  for pair in "${expected[@]}"; do
    value=$(entry_value "${pair%%=*}") || fail "the uninstall entry has no ${pair%%=*}"
    [ "$value" = "${pair#*=}" ] ||
      fail "the uninstall entry's ${pair%%=*} is '$value', not '${pair#*=}'"
  done
}

uninstalled_from() {
  [ ! -e "$1/tilora.exe" ] && [ ! -e "$1/uninstall.exe" ] && [ ! -e "$shortcut" ] && entry_gone
}

# uninstall FOLDER: the silent uninstaller, which hands over to a copy of itself and returns at
# once; its work is done once the files, the shortcut and the entry are gone.
uninstall() {
  wine_command "$1/uninstall.exe" /S || fail "the uninstaller failed"
  poll_until 30 uninstalled_from "$1" || fail "the uninstaller left the installation in $1 behind"
  local file
  for file in "${released_files[@]}"; do
    [ ! -e "$1/$file" ] || fail "the uninstaller left $1/$file"
  done
}

# Into Program Files: the game runs from there and writes the player's file into %APPDATA%.
program_files="$drive_c/Program Files/Tilora"
install "$program_files" 'C:\Program Files\Tilora'
[ "$(find "$program_files" -type f | wc -l)" -eq 4 ] ||
  fail "the installation holds other files: $(find "$program_files" -type f)"
game_start "$program_files/tilora.exe"
game_wait_window
game_quit_with_escape
[ -f "$USER_FOLDER/Tilora.prefs" ] || fail "the installed game kept no preferences in $USER_FOLDER"
uninstall "$program_files"
[ ! -e "$program_files" ] || fail "the uninstaller left the folder: $(find "$program_files")"
[ -f "$USER_FOLDER/Tilora.prefs" ] || fail "the uninstaller removed the player's preferences"

# Into a folder of the player's own: only what the setup put there goes.
own_folder="$drive_c/Games"
mkdir -p "$own_folder"
echo "the player's notes" >"$own_folder/notes.txt"
install "$own_folder" 'C:\Games' '/D=C:\Games'
uninstall "$own_folder"
[ "$(cat "$own_folder/notes.txt" 2>/dev/null)" = "the player's notes" ] ||
  fail "the uninstaller removed a file it had not installed"
echo "windows setup test passed"
