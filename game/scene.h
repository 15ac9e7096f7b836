// Scene drawing: each operation is one drawing pass of slot pictures onto the retained canvas.
#pragma once

#include "game/game.h"
#include "game/slots.h"

// The bottom-right cell: a solved board has its empty cell there, and the trophy covers it.
constexpr CellPosition TrophyCell = {BoardSide - 1, BoardSide - 1};

// Header, board, the three buttons, then the credits panel or the cells, then the trophy.
void DrawFullScene(const GameVariables& game, ScreenState state);
// The sixteen cells only; header, buttons and the board's margin stay as they were.
void DrawTiles(const GameVariables& game);
void DrawCredits(const GameVariables& game);
void DrawTrophy(const GameVariables& game);
// The splash or title picture over the whole canvas, then the slot freed: neither picture is shown
// twice, and its memory goes at once. The slot is freed even when the pass cannot start.
void ShowAndFreeFullScreenPicture(ImageSlot slot);
