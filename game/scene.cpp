// Scene drawing: each operation is one drawing pass of slot pictures onto the retained canvas.
// A pass that cannot start draws nothing and is not ended.
#include "game/scene.h"

#include "game/slots.h"
#include "platform/shell.h"

namespace {

// Runs the drawing on the canvas that the pass hands out, then puts it on the screen.
template <typename Drawing>
void DrawingPass(Drawing draw) {
  Picture* canvas = BeginCanvasDrawing();
  if (canvas == nullptr) {
    return;
  }
  draw(*canvas);
  EndCanvasDrawing();
}

// The value of a cell is also the slot of its picture.
void DrawCells(Picture& canvas, const Board& board) {
  for (const auto& column : board) {
    for (const Cell& cell : column) {
      DrawImageSlot(canvas, cell.value, cell.x1, cell.y1);
    }
  }
}

void DrawTrophyPicture(Picture& canvas, const Board& board) {
  const Cell& cell = board[TrophyCell.column][TrophyCell.row];
  DrawImageSlot(canvas, TrophySlot, cell.x1, cell.y1);
}

void DrawCreditsPicture(Picture& canvas, const Layout& layout) {
  DrawImageSlot(canvas, CreditsSlot, layout.boardX, layout.boardY);
}

}  // namespace

void DrawFullScene(const GameVariables& game, ScreenState state) {
  DrawingPass([&](Picture& canvas) {
    const Layout& layout = game.layout;
    DrawImageSlot(canvas, HeaderSlot, 0, 0);
    DrawImageSlot(canvas, BoardSlot, layout.boardX, layout.boardY);
    DrawImageSlot(canvas, ShuffleButtonSlot, layout.shuffleRect.x1, layout.shuffleRect.y1);
    DrawImageSlot(canvas, InfoButtonSlot, layout.infoRect.x1, layout.infoRect.y1);
    DrawImageSlot(canvas, SizeButtonSlot, layout.sizeRect.x1, layout.sizeRect.y1);
    if (state == ScreenState::Credits) {
      DrawCreditsPicture(canvas, layout);
    } else {
      DrawCells(canvas, game.board);
    }
    if (state == ScreenState::Solved) {
      DrawTrophyPicture(canvas, game.board);
    }
  });
}

void DrawTiles(const GameVariables& game) {
  DrawingPass([&](Picture& canvas) { DrawCells(canvas, game.board); });
}

void DrawCredits(const GameVariables& game) {
  DrawingPass([&](Picture& canvas) { DrawCreditsPicture(canvas, game.layout); });
}

void DrawTrophy(const GameVariables& game) {
  DrawingPass([&](Picture& canvas) { DrawTrophyPicture(canvas, game.board); });
}

void ShowAndFreeFullScreenPicture(ImageSlot slot) {
  DrawingPass([&](Picture& canvas) { DrawImageSlot(canvas, slot, 0, 0); });
  FreeImageSlot(slot);
}
