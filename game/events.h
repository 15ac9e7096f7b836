// Screen states and event handling: the reaction of the game to every event of the shell.
#pragma once

#include "game/game.h"
#include "platform/shell.h"

// The one timer: it paces the splash and the title, and stops at the first tick after them.
constexpr int32_t OpeningTimer = 0;
constexpr int32_t OpeningTimerPeriodMs = 1000;

// Shortcut commands bound at start-up.
constexpr uint16_t ScreenshotCommand = 0;
constexpr uint16_t QuitCommand = 1;

void HandleEvent(GameVariables& game, const GameEvent& event);

// Takes one event at a time until one of them sets the quit flag; later events stay unhandled.
void RunEventLoop(GameVariables& game);
