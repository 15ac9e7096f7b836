// The rules every shell runs on its state: a canvas only with a window, one drawing pass at a
// time, shortcuts and timers only with a window, events in order, nothing left after closing.
#include <gtest/gtest.h>

#include <vector>

#include "artwork/image_slots.h"
#include "platform/shell_core.h"

namespace {

// Plays the part of a shell: the tests open a window on a fresh ShellState, create its canvas,
// feed it input and read back the queue, the timers or the area to present. Input collects in
// shell.events and leaves through NextPendingEvent, whose answer to an empty queue depends on the
// window: a close request without one, nullopt with one. The calls build on each other, window
// before canvas before drawing pass, and a resize fits only between passes. Times are plain
// millisecond arguments, so no test waits.
GameEvent Close() {
  return GameEvent{.kind = GameEventKind::CloseRequest};
}

// Tests the queue itself rather than waiting for nullopt: without a window NextPendingEvent keeps
// answering with a close request, and such a loop would not end.
std::vector<GameEvent> DrainEvents(ShellState& shell) {
  std::vector<GameEvent> events;
  while (!shell.events.empty()) {
    events.push_back(*NextPendingEvent(shell));
  }
  return events;
}

TEST(ShellState, NothingWithoutAWindow) {
  ShellState shell;
  EXPECT_FALSE(CreateShellCanvas(shell, 10, 10));
  EXPECT_EQ(BeginShellDrawing(shell), nullptr);
  AddShellShortcut(shell, KeyF2, 0);
  StartShellTimer(shell, 0, 1000, 0);
  EXPECT_EQ(shell.shortcuts.count, 0);
  EXPECT_EQ(shell.timers.count, 0);
  EXPECT_EQ(NextPendingEvent(shell), Close()) << "nothing can arrive without a window";
}

TEST(ShellState, OneCanvasAndOneDrawingPassAtATime) {
  ShellState shell;
  OpenShellWindow(shell);
  EXPECT_EQ(shell.shortcuts.count, 2) << "the focus commands";
  EXPECT_EQ(BeginShellDrawing(shell), nullptr) << "no canvas yet";
  ASSERT_TRUE(CreateShellCanvas(shell, 8, 6));
  EXPECT_FALSE(CreateShellCanvas(shell, 8, 6));

  Picture* target = BeginShellDrawing(shell);
  // The pass hands out the shell's own canvas, not a copy, so drawing through target lands in
  // shell.canvas at once.
  ASSERT_EQ(target, &shell.canvas);
  EXPECT_EQ(BeginShellDrawing(shell), nullptr) << "passes do not nest";
  EXPECT_FALSE(ResizeShellCanvas(shell, 4, 4)) << "not while a pass draws into the buffer";
  ASSERT_TRUE(CreateSolidImage(40, 2, 2, 10, 20, 30));
  // The 2x2 image covers columns 3 and 4 of rows 5 and 6, but the canvas has only rows 0 to 5, so
  // the lower half is cut off and the draw still succeeds.
  EXPECT_TRUE(DrawImageSlot(*target, 40, 3, 5));
  // Image slots live outside the ShellState, so slot 40 has to be given back by hand; the pixels
  // already drawn stay.
  FreeImageSlot(40);
  EXPECT_TRUE(EndShellDrawing(shell));
  EXPECT_FALSE(EndShellDrawing(shell)) << "no pass is open: nothing to put on the screen";

  // Blue is stored first, so byte 0 holds the last colour argument, 30.
  EXPECT_EQ(PixelAt(shell.canvas, 3, 5)[0], 30);
  EXPECT_EQ(PixelAt(shell.canvas, 5, 5)[0], 255) << "white where nothing was drawn";
  ASSERT_TRUE(ResizeShellCanvas(shell, 4, 4));
  EXPECT_EQ(shell.canvas.width, 4);
}

TEST(ShellState, EventsComeOutInArrivalOrderUntilTheWindowCloses) {
  ShellState shell;
  OpenShellWindow(shell);
  ASSERT_TRUE(CreateShellCanvas(shell, 20, 20));
  AddShellShortcut(shell, KeyEscape, 1);
  StartShellTimer(shell, 0, 1000, 0);
  // A press queues nothing by itself. The click is queued on release with the release position (6,
  // 7), so the Escape command pressed in between comes out before it.
  PressMouseButton(shell, MouseButton::Left, 5, 5);
  PressKey(shell, KeyEscape);
  ReleaseMouseButton(shell, MouseButton::Left, 6, 7);
  // A close request is an ordinary event: the window stays open and the tick queued after it is
  // still delivered.
  QueueCloseRequest(shell);
  QueueDueTicks(shell.timers, 1000, shell.events);
  EXPECT_EQ(DrainEvents(shell),
            (std::vector<GameEvent>{{.kind = GameEventKind::ShortcutCommand, .command = 1},
                                    {.kind = GameEventKind::CanvasClick, .x = 6, .y = 7},
                                    Close(),
                                    {.kind = GameEventKind::TimerTick, .timer = 0}}));
  EXPECT_EQ(NextPendingEvent(shell), std::nullopt) << "a shell with a window waits for input";

  QueueCloseRequest(shell);
  CloseShellWindow(shell);
  EXPECT_FALSE(shell.windowOpen);
  EXPECT_FALSE(HasCanvas(shell));
  EXPECT_EQ(shell.timers.count, 0);
  EXPECT_EQ(NextPendingEvent(shell), Close()) << "pending events were dropped";
  EXPECT_TRUE(shell.events.empty());
}

// A pass presents what it changed; after a new buffer the whole canvas is due until a whole
// present clears it.
TEST(ShellState, APassPresentsItsChangedAreaAndANewBufferTheWhole) {
  ShellState shell;
  OpenShellWindow(shell);
  ASSERT_TRUE(CreateShellCanvas(shell, 40, 30));
  Picture mark;
  ASSERT_TRUE(CreateSolidPicture(mark, 5, 4, 1, 2, 3));

  Picture* canvas = BeginShellDrawing(shell);
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(IsEmptyArea(canvas->changed)) << "a pass starts with nothing changed";
  DrawPicture(*canvas, mark, 37, 10);
  ASSERT_TRUE(EndShellDrawing(shell));
  // Areas are left, top, right, bottom with the ends excluded. The 5x4 mark at (37, 10) would
  // reach column 42 and is cut at the width of 40; its bottom is 10 + 4 = 14.
  EXPECT_EQ(AreaToPresent(shell), (PictureArea{37, 10, 40, 14}));

  canvas = BeginShellDrawing(shell);
  ASSERT_NE(canvas, nullptr);
  DrawPicture(*canvas, mark, 37, 10);
  ASSERT_TRUE(EndShellDrawing(shell));
  // The changed area follows pixels whose value differs, not the rectangles drawn.
  EXPECT_TRUE(IsEmptyArea(AreaToPresent(shell))) << "the same mark again changes nothing";

  ASSERT_TRUE(ResizeShellCanvas(shell, 50, 20));
  EXPECT_TRUE(shell.wholeScreenDue);
  canvas = BeginShellDrawing(shell);
  ASSERT_NE(canvas, nullptr);
  DrawPicture(*canvas, mark, 0, 0);
  ASSERT_TRUE(EndShellDrawing(shell));
  EXPECT_EQ(AreaToPresent(shell), (PictureArea{0, 0, 50, 20}));
  // Stands in for a shell that has just presented the whole canvas. The area then falls back to
  // what the last pass changed, which outlives EndShellDrawing.
  shell.wholeScreenDue = false;
  EXPECT_EQ(AreaToPresent(shell), (PictureArea{0, 0, 5, 4}));
}

TEST(ShellState, AFailedResizeLeavesNoWholePresentDue) {
  ShellState shell;
  OpenShellWindow(shell);
  ASSERT_TRUE(CreateShellCanvas(shell, 8, 6));
  ASSERT_NE(BeginShellDrawing(shell), nullptr);
  EXPECT_FALSE(ResizeShellCanvas(shell, 9, 9)) << "not during a pass";
  // The refused resize kept the old buffer, so there is nothing new to present as a whole.
  EXPECT_FALSE(shell.wholeScreenDue);
}

TEST(ShellState, AGrabTakenAwayMakesTheReleaseNoClick) {
  ShellState shell;
  OpenShellWindow(shell);
  ASSERT_TRUE(CreateShellCanvas(shell, 20, 20));
  PressMouseButton(shell, MouseButton::Left, 5, 5);
  // The release at the same spot would otherwise complete a click.
  LoseGrab(shell);
  ReleaseMouseButton(shell, MouseButton::Left, 5, 5);
  EXPECT_TRUE(shell.events.empty());
  PressMouseButton(shell, MouseButton::Left, 6, 6);
  ReleaseMouseButton(shell, MouseButton::Left, 7, 7);
  EXPECT_EQ(DrainEvents(shell),
            (std::vector<GameEvent>{{.kind = GameEventKind::CanvasClick, .x = 7, .y = 7}}))
      << "the next press grabs again";
}

TEST(ShellState, CommandsAndTicksThatTheWindowSystemMatchedAndTimed) {
  ShellState shell;
  EXPECT_EQ(StartShellTimer(shell, 3, 1000, 0), std::nullopt) << "no timer without a window";
  OpenShellWindow(shell);
  const std::optional<RunningTimer> started = StartShellTimer(shell, 3, 1, 50);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->number, 3);
  EXPECT_EQ(started->periodMs, MinTimerPeriodMs) << "as Windows raises a shorter period";
  // Together with timer 3 these MaxTimers - 1 timers fill the set exactly.
  for (int32_t number = 100; number < 100 + MaxTimers - 1; ++number) {
    ASSERT_TRUE(StartShellTimer(shell, number, 1000, 0).has_value()) << number;
  }
  EXPECT_EQ(StartShellTimer(shell, 999, 1000, 0), std::nullopt) << "the set is full";

  // These commands arrive already matched, so they are not looked up in the table: 0 and 65535
  // pass without an entry, while the two focus commands are dropped.
  QueueShortcutCommand(shell, 0);
  QueueShortcutCommand(shell, NextFocusCommand);
  QueueShortcutCommand(shell, PreviousFocusCommand);
  QueueTimerTick(shell, 3);
  QueueTimerTick(shell, 999);
  // Stopping drops later ticks of timer 3 but does not take back the one already queued, so
  // exactly one is expected below.
  StopShellTimer(shell, 3);
  QueueTimerTick(shell, 3);
  QueueShortcutCommand(shell, 65535);
  EXPECT_EQ(DrainEvents(shell),
            (std::vector<GameEvent>{{.kind = GameEventKind::ShortcutCommand, .command = 0},
                                    {.kind = GameEventKind::TimerTick, .timer = 3},
                                    {.kind = GameEventKind::ShortcutCommand, .command = 65535}}));
}

}  // namespace
