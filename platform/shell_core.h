// The shell's pure core: the shell state record with the rules that hold whatever the window
// system (no canvas without a window, one drawing pass at a time, shortcuts and timers only with a
// window, input turned into events in arrival order), and the small rules behind it: the click
// rule, the shortcut table, timer deadlines, window centring, the canvas back buffer with the face
// colour around it, and the pacing of presents. The shell front (shell_front.cpp) keeps the one
// ShellState and calls the window-system backend.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "artwork/picture.h"
#include "platform/shell.h"

using EventQueue = std::deque<GameEvent>;

// Removes and returns the oldest event of the queue; nothing when it is empty.
std::optional<GameEvent> PopOldestEvent(EventQueue& queue);

// Click rule: which of the three buttons are down and whether the canvas holds the pointer grab.
enum class MouseButton : uint8_t { Left, Right, Middle };

struct ClickRule {
  std::array<bool, 3> down{};
  bool grabbed = false;
};

bool InsideCanvas(int x, int y, int canvasWidth, int canvasHeight);

// Shortcut table: key codes in the low 16 bits of a key, modifier bits ShiftKey, CtrlKey, AltKey.
constexpr uint16_t NextFocusCommand = 64001;
constexpr uint16_t PreviousFocusCommand = 64002;
constexpr uint32_t ModifierBits = ShiftKey | CtrlKey | AltKey;
constexpr int MaxShortcuts = 64;

struct ShortcutEntry {
  uint16_t key = 0;
  uint32_t modifiers = 0;
  uint16_t command = 0;
};

struct ShortcutTable {
  std::array<ShortcutEntry, MaxShortcuts> entries{};
  int count = 0;
};

// Tab moves the focus forward and Shift+Tab back; neither reaches the game.
void InstallDefaultShortcuts(ShortcutTable& table);
bool IsFocusCommand(uint16_t command);
// Adds an entry, or gives the entry with the same key and modifier set the new command; false
// when the table is full.
bool AddShortcutEntry(ShortcutTable& table, uint32_t key, uint16_t command);
// The command of the entry whose key and modifier set equal the pressed key's exactly.
std::optional<uint16_t> MatchShortcut(const ShortcutTable& table, uint32_t pressedKey);

// Repeating timers kept as deadlines on one clock in milliseconds.
constexpr int MaxTimers = 16;
constexpr int32_t MinTimerPeriodMs = 10;

struct RunningTimer {
  int32_t number = 0;
  int32_t periodMs = 0;
  int64_t deadlineMs = 0;
};

struct TimerSet {
  std::array<RunningTimer, MaxTimers> timers{};
  int count = 0;
};

// Starting a running number again restarts it with the new period; false when the set is full.
bool StartTimerAt(TimerSet& set, int32_t number, int32_t periodMs, int64_t nowMs);
void StopTimerNumber(TimerSet& set, int32_t number);
// The running timer of that number; nothing when it does not run.
std::optional<RunningTimer> FindTimer(const TimerSet& set, int32_t number);
std::optional<int64_t> NextTimerDeadline(const TimerSet& set);
// Queues one tick of every timer whose deadline has passed, earliest deadline first, and moves
// its deadline to the first one after now: a late timer ticks once, not once per missed period.
void QueueDueTicks(TimerSet& set, int64_t nowMs, EventQueue& queue);

// The outer top-left corner of a window centred on a screen; 0 where it does not fit.
struct WindowPosition {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPosition&) const = default;
};

WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, int outerWidth,
                                     int outerHeight);

// The canvas back buffer: a white 24-bit picture in the slot layout, each side at least 1.
// False, and the buffer untouched, when it cannot be made.
bool CreateCanvasBuffer(Picture& buffer, int width, int height);
// A new white buffer with the old picture in its top-left corner; false keeps the old buffer.
bool ResizeCanvasBuffer(Picture& buffer, int width, int height);

// The size of a window's client area.
struct ClientSize {
  int width = 0;
  int height = 0;
};

// The window face colour #F0F0F0, shown where the canvas does not cover the client area.
constexpr uint8_t FaceLevel = 0xF0;

// The parts of the client area that a canvas in its top-left corner leaves uncovered: the strip
// right of it, the full height, and the strip below it, under its width; empty where it reaches.
struct AreasBesideCanvas {
  PictureArea right;
  PictureArea below;
};

AreasBesideCanvas AreasBeside(const ClientSize& client, int canvasWidth, int canvasHeight);

// A window system's 32-bit picture of the client area, or of a part of it: rows pitch bytes apart
// from first, the pixel at (originX, originY) of the client area; the red, green and blue bytes at
// those bit shifts, and the bits of filler (an opaque alpha) set in every pixel.
struct Pixels32 {
  uint8_t* first = nullptr;
  int pitch = 0;
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t filler = 0;
  int originX = 0;
  int originY = 0;
};

// A browser's image data: red in the lowest byte, every pixel opaque.
Pixels32 RgbaPixels(uint8_t* first, int pitch);

// The area of the canvas, which lies within it, into the same place of the pixels.
void CopyCanvasAreaToPixels32(const Picture& canvas, const PictureArea& area, const Pixels32& to);
void PaintFaceColour(const Pixels32& to, const PictureArea& area);
// The whole client area: the canvas in its top-left corner, cut to the client size, and the face
// colour beside and below it; all face colour where there is no canvas (no pixels).
void DrawClientArea(const Picture& canvas, const ClientSize& client, const Pixels32& to);
// The same for the part of the client area that the pixels hold.
void DrawClientAreaPart(const Picture& canvas, const ClientSize& client, const PictureArea& part,
                        const Pixels32& to);
// The smallest part of that client area that holds every pixel of another colour than its
// top-left one: of a splash on a plain ground, only the lettering. Empty where all are alike.
PictureArea AreaUnlikeTopLeft(const Picture& canvas, const ClientSize& client);

// Pacing of the screen under a flood of input: a pass of an area that ends while more input waits
// is held back and goes up with later ones once no input waits, at least every MaxHeldPassMs; a
// present may wait for the window system while its input piles up in the program.
constexpr int64_t MaxHeldPassMs = 100;

struct HeldPasses {
  PictureArea area;     // what the held passes changed; empty when none is held
  int64_t shownMs = 0;  // when the screen was last brought up to date
};

// True when the screen is brought up to date now: always when no more input waits, else once it
// has gone MaxHeldPassMs without.
bool HeldPassesAreDue(const HeldPasses& held, bool inputWaiting, int64_t nowMs);
void HoldPass(HeldPasses& held, const PictureArea& changed);
// The area to put up with a pass that changed `changed` (which may be empty): it and the held
// passes. Nothing is held afterwards, and the screen counts as brought up to date at nowMs.
PictureArea ReleaseHeldPasses(HeldPasses& held, const PictureArea& changed, int64_t nowMs);

// Everything the shell keeps besides the backend's window-system handles.
struct ShellState {
  bool windowOpen = false;
  Picture canvas;  // the back buffer; no pixels while there is no canvas
  bool drawing = false;
  // The screen does not show the whole buffer (a new buffer, a new window size): the next time
  // the screen is brought up to date, all of the buffer goes up.
  bool wholeScreenDue = false;
  ShortcutTable shortcuts;
  ClickRule clicks;
  // Whether the window system holds its capture for the click rule's grab.
  bool grabHeld = false;
  HeldPasses held;      // passes held back while input waits
  int passesEnded = 0;  // drawing passes ended since the window opened
  TimerSet timers;
  EventQueue events;
};

// A new window: fresh input, no timers, the default shortcut table.
void OpenShellWindow(ShellState& shell);
// The window gone: the pass closed, the canvas released, timers stopped, pending events dropped.
void CloseShellWindow(ShellState& shell);

bool HasCanvas(const ShellState& shell);
// False without a window, when there is a canvas already, or when its buffer cannot be made.
bool CreateShellCanvas(ShellState& shell, int width, int height);
// True when the canvas took the new size, and the whole screen is then due; false without a
// canvas, during a pass, or when the new buffer cannot be made (the old picture stays).
bool ResizeShellCanvas(ShellState& shell, int width, int height);
// The back buffer as the target of a drawing pass, its changed area cleared; nullptr without a
// canvas or while a pass is open, since passes do not nest.
Picture* BeginShellDrawing(ShellState& shell);
// True when a pass was open and is now closed, and counted: the shell then puts the canvas on the
// screen.
bool EndShellDrawing(ShellState& shell);
// What a shell puts on the screen to bring it up to date after a pass: the pass's changed area,
// cut to the canvas, or the whole canvas when the whole screen is due.
PictureArea AreaToPresent(const ShellState& shell);

// True when the table changed: there is a window and the table had room.
bool AddShellShortcut(ShellState& shell, uint32_t key, uint16_t command);
// The timer as it now runs, its period raised to the minimum; nothing without a window or when
// no more timers can run.
std::optional<RunningTimer> StartShellTimer(ShellState& shell, int32_t number, int32_t periodMs,
                                            int64_t nowMs);
void StopShellTimer(ShellState& shell, int32_t number);

// The oldest pending event; without a window nothing can ever arrive, so the answer is then
// CloseRequest. Nothing when the shell has to wait for input.
std::optional<GameEvent> NextPendingEvent(ShellState& shell);

// Window-system input turned into events by the click rule and the shortcut table. A press on the
// canvas starts the grab when the pressed button is the only one down; a release of the left
// button inside the canvas while grabbed is a click; the grab ends once no button is down.
void PressMouseButton(ShellState& shell, MouseButton button, int x, int y);
void ReleaseMouseButton(ShellState& shell, MouseButton button, int x, int y);
// The window system gave the pointer grab to another window: no release is a click until a press
// on the canvas starts a grab again.
void LoseGrab(ShellState& shell);
// A key press through the shortcut table: the command of a matching entry, if any, is queued.
void PressKey(ShellState& shell, uint32_t pressedKey);
// The command of a matched key, from the table or from a window system that matches the keys
// itself (the Windows accelerator table): ShortcutCommand unless it is a focus command.
void QueueShortcutCommand(ShellState& shell, uint16_t command);
// The tick of a timer, queued while the timer runs (a window system that keeps the timers itself
// may still deliver one after StopTimer).
void QueueTimerTick(ShellState& shell, int32_t number);
void QueueCloseRequest(ShellState& shell);
