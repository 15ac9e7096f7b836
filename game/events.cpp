// Screen states and event handling: the reaction of the game to every event of the shell.
#include "game/events.h"

#include "artwork/picture_preparation.h"
#include "game/artwork_preparation.h"
#include "game/scene.h"
#include "persist/screenshot.h"

namespace {

// Each tick of the opening waits for the pictures it shows, which may still be coming: the title
// at the first, the board's at the second.
void HandleTimerTick(GameVariables& game, int32_t timer) {
  if (timer != OpeningTimer) {
    return;
  }
  if (game.state == ScreenState::Splash) {
    WaitForPreparedPicture(TitleSlot);
    ShowAndFreeFullScreenPicture(TitleSlot);
    game.state = ScreenState::Title;
    return;
  }
  StopTimer(OpeningTimer);
  game.state = ScreenState::Playing;
  WaitForSceneArtwork(game.state);
  DrawFullScene(game, game.state);
}

void HandleShortcut(GameVariables& game, uint16_t command) {
  if (command == ScreenshotCommand) {
    SaveScreenshot(game.dataFolder, CanvasPicture());
  } else if (command == QuitCommand) {
    game.quit = true;
  }
}

// Every picture the game can still show is made anew from its stored form for the new size, then
// the window and the canvas take the new client size and the whole scene is drawn, the first
// picture at the new size; state, board and theme stay. Only the pictures of the scene are needed
// for that picture: the window is let paint it before the others are made, all of them before the
// next event is taken.
void ChangeSize(GameVariables& game) {
  game.sizeMode = NextSizeMode(game.sizeMode);
  BeginArtworkForSize(game);
  WaitForSceneArtwork(game.state);
  ResizeGameWindow(game.layout.windowWidth, game.layout.windowHeight);
  ResizeCanvas(WindowClientWidth(), WindowClientHeight());
  DrawFullScene(game, game.state);
  LetWindowPaint();
  FinishPicturePreparation();
}

void ToggleCredits(GameVariables& game) {
  if (game.state == ScreenState::Credits) {
    game.state = ScreenState::Playing;
    DrawTiles(game);
  } else {
    game.state = ScreenState::Credits;
    DrawCredits(game);
  }
}

// A click on the empty cell moves nothing and draws nothing, but still runs the solved test: after
// the credits were opened and closed on a solved board, it brings the trophy back.
void ClickCell(GameVariables& game, int32_t x, int32_t y) {
  std::optional<CellPosition> cell = CellAt(game.board, x, y);
  if (!cell) {
    return;
  }
  if (game.board[cell->column][cell->row].value != BlankTile) {
    TryMove(game.board, cell->column, cell->row);
    DrawTiles(game);
  }
  if (IsSolved(game.board)) {
    game.state = ScreenState::Solved;
    DrawTrophy(game);
  }
}

// Four tests in turn, each against the state and layout that the earlier ones left. The buttons
// react in every state, the cells only while playing. A click can bring up any picture, so every
// one is made first.
void HandleClick(GameVariables& game, int32_t x, int32_t y) {
  WaitForAllPreparedPictures();
  if (HitsRect(game.layout.shuffleRect, x, y)) {
    ShuffleBoard(game.board, game.tileOrder);
    DrawTiles(game);
    game.state = ScreenState::Playing;
  }
  if (HitsRect(game.layout.sizeRect, x, y)) {
    ChangeSize(game);
  }
  if (HitsRect(game.layout.infoRect, x, y)) {
    ToggleCredits(game);
  }
  if (game.state == ScreenState::Playing) {
    ClickCell(game, x, y);
  }
}

}  // namespace

void HandleEvent(GameVariables& game, const GameEvent& event) {
  switch (event.kind) {
    case GameEventKind::TimerTick:
      HandleTimerTick(game, event.timer);
      break;
    case GameEventKind::CanvasClick:
      HandleClick(game, event.x, event.y);
      break;
    case GameEventKind::ShortcutCommand:
      HandleShortcut(game, event.command);
      break;
    case GameEventKind::CloseRequest:
      game.quit = true;
      break;
    case GameEventKind::None:
      break;
  }
}

void RunEventLoop(GameVariables& game) {
  game.quit = false;
  while (!game.quit) {
    HandleEvent(game, WaitEvent());
  }
}
