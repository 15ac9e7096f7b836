// The platform shell: one window, its retained canvas, and input delivered as game events.
// The shell never calls into the game; the game takes one event at a time with WaitEvent.
#pragma once

#include <cstdint>
#include <string>

#include "artwork/picture.h"

// None is what an event holds until its kind is set; the game passes it over.
enum class GameEventKind { None, TimerTick, CanvasClick, ShortcutCommand, CloseRequest };

struct GameEvent {
  GameEventKind kind = GameEventKind::None;
  int32_t timer = 0;  // TimerTick
  int32_t x = 0;      // CanvasClick, canvas pixels
  int32_t y = 0;
  uint16_t command = 0;  // ShortcutCommand
  bool operator==(const GameEvent&) const = default;
};

// Platform-neutral key codes (the Windows virtual-key numbers) and modifier bits of a shortcut key.
constexpr uint32_t KeyTab = 9;
constexpr uint32_t KeyEscape = 27;
constexpr uint32_t KeyF2 = 113;
constexpr uint32_t ShiftKey = 1U << 16U;
constexpr uint32_t CtrlKey = 1U << 17U;
constexpr uint32_t AltKey = 1U << 18U;

// Called first thing in the program: from then on the signals that end a program from outside
// end the game through its normal shut-down. One that comes before the window exists is answered
// by the first WaitEvent with CloseRequest; the start-up runs on in its order meanwhile.
void CatchEndingSignals();
bool OpenGameWindow(int width, int height, const std::string& title);
int WindowClientWidth();
int WindowClientHeight();
bool CreateCanvas(int width, int height);
// Opens a drawing pass and hands out its target, the canvas's back buffer, for DrawImageSlot;
// nullptr when there is no canvas or a pass is open already: the caller then draws nothing and
// does not end the pass. Opening it clears the buffer's changed area.
Picture* BeginCanvasDrawing();
// Ends the pass and brings the screen up to date in one step: only the buffer's changed area goes
// up where the screen shows the rest, the whole buffer after a new size. While input waits that
// the game has not taken, the pass may be held back until the shell next waits for input.
void EndCanvasDrawing();
void AddShortcut(uint32_t key, uint16_t command);
void ShowGameWindow();
void StartTimer(int32_t number, int32_t periodMs);
void StopTimer(int32_t number);
GameEvent WaitEvent();
// The new client size, the frame's top-left corner kept; the canvas is not touched. The whole
// buffer goes up at the end of the next drawing pass, or before the shell next waits for input
// when no pass comes first.
void ResizeGameWindow(int width, int height);
// The canvas takes the new size and a new white back buffer with the old picture in its top-left
// corner (cut where smaller), and that buffer is put on the screen at once; when the new buffer
// cannot be made, the old one stays.
void ResizeCanvas(int width, int height);
// Lets the window system paint what has gone on the screen before the game goes on: a web page
// paints only while the program sleeps. Elsewhere what is put up is on the screen already.
void LetWindowPaint();
int CanvasWidth();
int CanvasHeight();
// The back buffer itself, valid until the next ResizeCanvas or CloseGameWindow; nullptr without
// a canvas.
const Picture* CanvasPicture();
void ShowErrorBox(const std::string& title, const std::string& text);
void CloseGameWindow();
