// Start-up and shut-down: the order in which the game is set up, run and ended.
#pragma once

#include "game/game.h"

// The window title, with the maker's web address at its end.
extern const char* const WindowTitle;

// Runs the whole program on a fresh set of game variables: start-up, the event loop, shut-down.
// Returns the process's exit code: 0 on every normal end, 1 when the window cannot be opened.
int RunGame(GameVariables& game);
