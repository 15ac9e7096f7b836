// The program's entry: Tilora takes no arguments and reads no configuration but its preferences.
#include "game/startup.h"
#include "platform/shell.h"

int main() {
  CatchEndingSignals();
  GameVariables game;
  return RunGame(game);
}
