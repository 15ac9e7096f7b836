// Test fixture: the whole game started on the headless shell with the real embedded artwork and
// a per-user folder of the test's own, and helpers that compose expected canvas pictures from slot
// pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "artwork/catalogue.h"
#include "artwork/image_slots.h"
#include "game/artwork_preparation.h"
#include "game/events.h"
#include "game/game.h"
#include "game/random.h"
#include "game/scene.h"
#include "game/startup.h"
#include "platform/headless/headless.h"
#include "private_user_folder.h"

inline size_t PictureBytes(const Picture& picture) {
  return static_cast<size_t>(RowPitch(picture.width, picture.depth)) * picture.height;
}

inline Picture CopyOf(const Picture& picture) {
  Picture copy;
  copy.width = picture.width;
  copy.height = picture.height;
  copy.depth = picture.depth;
  copy.sourceDepth = picture.sourceDepth;
  copy.pixels = std::make_unique<uint8_t[]>(PictureBytes(picture));
  std::memcpy(copy.pixels.get(), picture.pixels.get(), PictureBytes(picture));
  return copy;
}

// A white 24-bit picture, as a new canvas is.
inline Picture WhitePicture(int width, int height) {
  Picture picture;
  picture.width = static_cast<int16_t>(width);
  picture.height = static_cast<int16_t>(height);
  picture.depth = 24;
  picture.sourceDepth = 24;
  picture.pixels = std::make_unique<uint8_t[]>(PictureBytes(picture));
  std::memset(picture.pixels.get(), 255, PictureBytes(picture));
  return picture;
}

inline bool SamePixels(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.depth == b.depth &&
         std::memcmp(a.pixels.get(), b.pixels.get(), PictureBytes(a)) == 0;
}

// Paints a slot's picture onto a picture of the test, outside any drawing pass of the game.
inline void Paint(Picture& onto, ImageSlot slot, int x, int y) {
  DrawImageSlot(onto, slot, x, y);
}

inline void PaintCells(Picture& onto, const Board& board) {
  for (const auto& column : board) {
    for (const Cell& cell : column) {
      Paint(onto, cell.value, cell.x1, cell.y1);
    }
  }
}

inline void PaintTrophy(Picture& onto, const Board& board) {
  const Cell& cell = board[TrophyCell.column][TrophyCell.row];
  Paint(onto, TrophySlot, cell.x1, cell.y1);
}

inline void PaintCredits(Picture& onto, const Layout& layout) {
  Paint(onto, CreditsSlot, 0, layout.tileSize);
}

// The embedded picture decoded and reduced afresh into a spare slot, for comparison.
inline Picture FreshPicture(EmbeddedPicture embedded, int width, int height) {
  constexpr ImageSlot spare = 40;
  EXPECT_TRUE(LoadPicture(spare, embedded.bytes, embedded.length));
  EXPECT_TRUE(ResizeImageSlot(spare, width, height));
  Picture picture = CopyOf(*SlotPictureOf(spare));
  FreeImageSlot(spare);
  return picture;
}

// The whole scene as a player should see it in the state, composed from the slots.
inline Picture ComposeFullScene(const GameVariables& game, ScreenState state) {
  const Layout& layout = game.layout;
  Picture scene = WhitePicture(layout.windowWidth, layout.windowHeight);
  Paint(scene, HeaderSlot, 0, 0);
  Paint(scene, BoardSlot, 0, layout.tileSize);
  Paint(scene, ShuffleButtonSlot, layout.shuffleRect.x1, layout.shuffleRect.y1);
  Paint(scene, InfoButtonSlot, layout.infoRect.x1, layout.infoRect.y1);
  Paint(scene, SizeButtonSlot, layout.sizeRect.x1, layout.sizeRect.y1);
  if (state == ScreenState::Credits) {
    PaintCredits(scene, layout);
  } else {
    PaintCells(scene, game.board);
  }
  if (state == ScreenState::Solved) {
    PaintTrophy(scene, game.board);
  }
  return scene;
}

// The centre of a button or a cell, well inside its exclusive bounds.
inline GameEvent ClickAt(int x, int y) {
  GameEvent event;
  event.kind = GameEventKind::CanvasClick;
  event.x = x;
  event.y = y;
  return event;
}
inline GameEvent ClickOn(const HitRect& rect) {
  return ClickAt((rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2);
}
inline GameEvent ClickOnCell(const Board& board, int column, int row) {
  const Cell& cell = board[column][row];
  return ClickAt((cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2);
}
inline GameEvent Tick(int32_t timer = OpeningTimer) {
  GameEvent event;
  event.kind = GameEventKind::TimerTick;
  event.timer = timer;
  return event;
}
inline GameEvent Command(uint16_t command) {
  GameEvent event;
  event.kind = GameEventKind::ShortcutCommand;
  event.command = command;
  return event;
}
inline GameEvent CloseRequestEvent() {
  GameEvent event;
  event.kind = GameEventKind::CloseRequest;
  return event;
}

// The board in reading order, one move from solved: tile 15 right of the empty cell.
constexpr TileOrder OneMoveFromSolved = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 16, 4, 8, 12, 15};

class GameScenario : public testing::Test {
 protected:
  void SetUp() override {
    FreshRun();
    SeedRandomSource(20261231);
  }

  void TearDown() override { ReleaseGame(); }

  // The shell, the image slots and the game variables as a new run of the program finds them.
  void FreshRun() {
    ResetHeadlessShell();
    FreeAllImageSlots();
    game_ = GameVariables{};
  }

  std::string UserFolder() const { return userFolder_.GameFolder(); }

  // A preferences file in the per-user folder that names the size.
  void SaveSizeInUserFolder(const std::string& value) {
    CreateFolderPathForTest(UserFolder());
    WriteFileBytes(UserFolder() + "Tilora.prefs", "[General]\r\nSize = " + value + "\r\n");
  }

  void Start() { ASSERT_TRUE(StartGame(game_)); }

  void Handle(const GameEvent& event) { HandleEvent(game_, event); }

  Picture Canvas() const { return CopyOf(*CanvasPicture()); }

  // The two ticks of the opening, which leave the game in Playing with the timer stopped.
  void PlayPastOpening() {
    Handle(Tick());
    Handle(Tick());
  }

  // A known deal, drawn, so that moves and the solved test are predictable.
  void DealAndDraw(const TileOrder& order) {
    game_.tileOrder = order;
    DealBoard(game_.board, order);
    DrawTiles(game_);
  }

  static void CreateFolderPathForTest(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
  }

  PrivateUserFolder userFolder_;
  GameVariables game_;
};
