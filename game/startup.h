// Start-up and shut-down: the order in which the game is set up, run and ended.
#pragma once

#include "game/game.h"

// The window title, with the maker's web address at its end.
extern const char* const WindowTitle;

// Start-up on fresh game variables, up to the running timer with the splash on the shown window.
// False when the window cannot be opened: the error box has been shown, nothing is to be saved.
bool StartGame(GameVariables& game);

// Shut-down after the event loop: the size saved in the data folder, stale leftovers of killed
// screenshots removed from it, the window closed, every image slot released.
void EndGame(const GameVariables& game);

// Releases what start-up made, saving nothing: the end of the path on which the window failed.
void ReleaseGame();

// Runs the whole program on a fresh set of game variables: start-up, the event loop, shut-down.
// Returns the process's exit code: 0 on every normal end, 1 when the window cannot be opened.
int RunGame(GameVariables& game);
