// The game variables: one plain record for the whole run, so that a test can make a fresh one.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"
#include "game/layout.h"

enum class ScreenState : int32_t { Splash = 0, Title = 1, Playing = 2, Credits = 3, Solved = 4 };

struct GameVariables {
  Board board{};  // the position
  TileOrder tileOrder = InitialTileOrder();
  Layout layout;          // the geometry of the current size
  SizeMode sizeMode = 1;  // half size until the preferences file is read
  ScreenState state = ScreenState::Splash;
  int32_t tileTheme = 1;  // 1 blue, 2 green, 3 pink; chosen once per run
  std::string localeName;
  std::string dataFolder;
  bool quit = false;
};
