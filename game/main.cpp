// The program's entry: Tilora takes no arguments and reads no configuration but its preferences.
#include "game/startup.h"

int main() {
  GameVariables game;
  return RunGame(game);
}
