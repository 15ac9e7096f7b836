// Scene drawing: each operation is one drawing pass of slot pictures onto the retained canvas.
// A pass that cannot start draws nothing and is not ended.
#include "game/scene.h"

#include "game/artwork_preparation.h"
#include "platform/shell.h"

namespace {

template <typename Drawing>
void DrawingPass(Drawing draw) {
  if (!BeginCanvasDrawing()) {
    return;
  }
  draw();
  EndCanvasDrawing();
}

// The value of a cell is also the slot of its picture.
void DrawCells(const Board& board) {
  for (const auto& column : board) {
    for (const Cell& cell : column) {
      DrawImageSlot(cell.value, cell.x1, cell.y1);
    }
  }
}

void DrawTrophyPicture(const Board& board) {
  DrawImageSlot(TrophySlot, board[3][3].x1, board[3][3].y1);
}

void DrawCreditsPicture(const Layout& layout) {
  DrawImageSlot(CreditsSlot, layout.boardX, layout.boardY);
}

}  // namespace

void DrawFullScene(const GameVariables& game, ScreenState state) {
  DrawingPass([&] {
    const Layout& layout = game.layout;
    DrawImageSlot(HeaderSlot, 0, 0);
    DrawImageSlot(BoardSlot, layout.boardX, layout.boardY);
    DrawImageSlot(ShuffleButtonSlot, layout.shuffleRect.x1, layout.shuffleRect.y1);
    DrawImageSlot(InfoButtonSlot, layout.infoRect.x1, layout.infoRect.y1);
    DrawImageSlot(SizeButtonSlot, layout.sizeRect.x1, layout.sizeRect.y1);
    if (state == ScreenState::Credits) {
      DrawCreditsPicture(layout);
    } else {
      DrawCells(game.board);
    }
    if (state == ScreenState::Solved) {
      DrawTrophyPicture(game.board);
    }
  });
}

void DrawTiles(const GameVariables& game) {
  DrawingPass([&] { DrawCells(game.board); });
}

void DrawCredits(const GameVariables& game) {
  DrawingPass([&] { DrawCreditsPicture(game.layout); });
}

void DrawTrophy(const GameVariables& game) {
  DrawingPass([&] { DrawTrophyPicture(game.board); });
}

void ShowFullScreenPicture(ImageSlot slot) {
  DrawingPass([&] { DrawImageSlot(slot, 0, 0); });
  FreeImageSlot(slot);
}
