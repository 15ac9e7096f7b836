// The headless shell: the shell operations on an in-memory window, scripted input, fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "artwork/image_slots.h"
#include "platform/headless.h"
#include "platform/shell.h"

namespace {

// Drives the shell without a real display: each test opens a window, queues input or starts
// timers, and checks what WaitEvent returns and what the window's state holds. The window has to
// come first, because a canvas is refused without one, and clicks need a canvas. WaitEvent hands
// out queued input before it moves the clock on to a timer's deadline, and returns a close request
// once neither is left. Shell state and image slots outlive a single test, so the fixture clears
// both.
GameEvent Close() {
  return GameEvent{.kind = GameEventKind::CloseRequest};
}

GameEvent Command(uint16_t command) {
  return GameEvent{.kind = GameEventKind::ShortcutCommand, .command = command};
}

GameEvent Click(int x, int y) {
  return GameEvent{.kind = GameEventKind::CanvasClick, .x = x, .y = y};
}

GameEvent Tick(int32_t number) {
  return GameEvent{.kind = GameEventKind::TimerTick, .timer = number};
}

class HeadlessShellTest : public testing::Test {
 protected:
  // Resetting at both ends keeps tests independent: FailureSwitches, for one, ends with a window
  // open and a switch set, and a second open would be refused.
  void SetUp() override { ResetHeadlessShell(); }
  void TearDown() override {
    ResetHeadlessShell();
    FreeAllImageSlots();
  }
};

TEST_F(HeadlessShellTest, OpensHiddenAndCentredWithTheDefaultShortcuts) {
  ASSERT_TRUE(OpenGameWindow(576, 704, "Tilora"));
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.open);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.title, "Tilora");
  EXPECT_EQ(WindowClientWidth(), 576);
  EXPECT_EQ(WindowClientHeight(), 704);
  // Centred on a 1920 x 1080 screen: (1920 - 576) / 2 = 672 and (1080 - 704) / 2 = 188.
  EXPECT_EQ(window.position, (WindowPosition{672, 188}));
  ASSERT_EQ(window.shortcuts.count, 2);
  EXPECT_EQ(window.shortcuts.entries[0].command, NextFocusCommand);
  EXPECT_EQ(window.shortcuts.entries[1].command, PreviousFocusCommand);
  ShowGameWindow();
  // The window variable is a copy taken before the call, so the state has to be fetched again.
  EXPECT_TRUE(HeadlessWindow().visible);
}

TEST_F(HeadlessShellTest, TallWindowSitsAtTheTopOfTheScreen) {
  ASSERT_TRUE(OpenGameWindow(1152, 1408, "Tilora"));
  // Centring gives (1920 - 1152) / 2 = 384 across, but (1080 - 1408) / 2 = -164 down, which is
  // raised to 0.
  EXPECT_EQ(HeadlessWindow().position, (WindowPosition{384, 0}));
}

TEST_F(HeadlessShellTest, FailureSwitches) {
  SetHeadlessFailures({.openWindow = true});
  EXPECT_FALSE(OpenGameWindow(100, 100, "t"));
  EXPECT_FALSE(HeadlessWindow().open);
  EXPECT_EQ(WindowClientWidth(), 0);

  // Each call replaces the whole set of switches, so openWindow is off again and the open below
  // succeeds.
  SetHeadlessFailures({.createCanvas = true});
  ASSERT_TRUE(OpenGameWindow(100, 100, "t"));
  EXPECT_FALSE(CreateCanvas(100, 100));
  EXPECT_EQ(CanvasPicture(), nullptr);
  EXPECT_FALSE(BeginCanvasDrawing());

  SetHeadlessFailures({.beginDrawing = true});
  ASSERT_TRUE(CreateCanvas(100, 100));
  EXPECT_FALSE(BeginCanvasDrawing());
  // No pass was opened, so this end must not be counted as one.
  EndCanvasDrawing();
  EXPECT_EQ(HeadlessWindow().drawingPasses, 0);
}

TEST_F(HeadlessShellTest, CanvasNeedsAWindow) {
  EXPECT_FALSE(CreateCanvas(10, 10));
  EXPECT_FALSE(BeginCanvasDrawing());
  EXPECT_EQ(CanvasWidth(), 0);
}

TEST_F(HeadlessShellTest, DrawingPassesDrawIntoTheRetainedBuffer) {
  ASSERT_TRUE(OpenGameWindow(20, 10, "t"));
  ASSERT_TRUE(CreateCanvas(WindowClientWidth(), WindowClientHeight()));
  ASSERT_TRUE(CreateSolidImage(30, 4, 4, 200, 100, 50));
  Picture* target = BeginCanvasDrawing();
  ASSERT_NE(target, nullptr);
  DrawImageSlot(*target, 30, 0, 0);
  EndCanvasDrawing();
  target = BeginCanvasDrawing();
  ASSERT_NE(target, nullptr);
  // The 4 x 4 block at (16, 6) ends exactly on the last pixel, (19, 9), of the 20 x 10 canvas.
  DrawImageSlot(*target, 30, 16, 6);
  EndCanvasDrawing();
  EXPECT_EQ(HeadlessWindow().drawingPasses, 2);
  const Picture* canvas = CanvasPicture();
  ASSERT_NE(canvas, nullptr);
  // Pixels are stored blue, green, red, so index 2 holds the red value.
  EXPECT_EQ(PixelAt(*canvas, 0, 0)[2], 200);   // the first pass is kept
  EXPECT_EQ(PixelAt(*canvas, 19, 9)[2], 200);  // the second pass
  EXPECT_EQ(canvas, target) << "the pass draws into the back buffer itself";
  EXPECT_EQ(PixelAt(*canvas, 10, 5)[2], 255);  // white where nothing was drawn
}

TEST_F(HeadlessShellTest, ResizeKeepsTheFrameCornerAndTheCanvasPicture) {
  ASSERT_TRUE(OpenGameWindow(576, 704, "t"));
  ASSERT_TRUE(CreateCanvas(576, 704));
  MoveHeadlessWindow(30, 40);
  ResizeGameWindow(1152, 1408);
  EXPECT_EQ(WindowClientWidth(), 1152);
  EXPECT_EQ(WindowClientHeight(), 1408);
  // Growing the window does not centre it again.
  EXPECT_EQ(HeadlessWindow().position, (WindowPosition{30, 40}));
  EXPECT_EQ(CanvasWidth(), 576);  // the canvas follows only with ResizeCanvas
  ResizeCanvas(WindowClientWidth(), WindowClientHeight());
  EXPECT_EQ(CanvasWidth(), 1152);
  EXPECT_EQ(CanvasHeight(), 1408);
}

TEST_F(HeadlessShellTest, ScriptedInputGoesThroughTheTableAndTheClickRule) {
  ASSERT_TRUE(OpenGameWindow(100, 80, "t"));
  ASSERT_TRUE(CreateCanvas(100, 80));
  AddShortcut(KeyF2, 0);
  AddShortcut(KeyEscape, 1);
  QueueHeadlessKeyPress(KeyTab);
  // Modifiers count in the match, so Shift+F2 does not trigger the plain F2 entry. Tab yields no
  // event either, which leaves Command(0) as the first result.
  QueueHeadlessKeyPress(KeyF2 | ShiftKey);
  QueueHeadlessKeyPress(KeyF2);
  QueueHeadlessClick(99, 79);
  QueueHeadlessButtonPress(MouseButton::Left, 10, 10);
  // Column 100 is one past the last, 99, so this release makes no click.
  QueueHeadlessButtonRelease(MouseButton::Left, 100, 10);
  QueueHeadlessButtonPress(MouseButton::Right, 5, 5);
  QueueHeadlessButtonRelease(MouseButton::Right, 5, 5);
  QueueHeadlessEvent(Close());
  QueueHeadlessKeyPress(KeyEscape);
  std::vector<GameEvent> events;
  for (int count = 0; count < 4; ++count) {
    events.push_back(WaitEvent());
  }
  EXPECT_EQ(events, (std::vector<GameEvent>{Command(0), Click(99, 79), Close(), Command(1)}));
}

TEST_F(HeadlessShellTest, TimerTicksAdvanceTheFakeClock) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "t"));
  StartTimer(0, 1000);
  QueueHeadlessClick(1, 1);  // no canvas: no click, and the clock stands still meanwhile
  EXPECT_EQ(WaitEvent(), Tick(0));
  EXPECT_EQ(HeadlessWindow().clockMs, 1000);
  EXPECT_EQ(WaitEvent(), Tick(0));
  EXPECT_EQ(HeadlessWindow().clockMs, 2000);
  StopTimer(0);
  EXPECT_EQ(HeadlessWindow().timers.count, 0);
  // With no timer and no input left, the wait returns a close request instead of blocking, and the
  // clock stays put.
  EXPECT_EQ(WaitEvent(), Close());
  EXPECT_EQ(HeadlessWindow().clockMs, 2000);
}

TEST_F(HeadlessShellTest, QueuedInputComesBeforeTheNextTick) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "t"));
  AddShortcut(KeyF2, 0);
  StartTimer(4, 500);
  QueueHeadlessKeyPress(KeyF2);
  EXPECT_EQ(WaitEvent(), Command(0));
  EXPECT_EQ(WaitEvent(), Tick(4));
  // The command took no fake time: the tick still falls at 500.
  EXPECT_EQ(HeadlessWindow().clockMs, 500);
}

TEST_F(HeadlessShellTest, CloseStopsTimersAndDropsPendingInput) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "t"));
  ASSERT_TRUE(CreateCanvas(10, 10));
  StartTimer(0, 100);
  QueueHeadlessEvent(Command(5));
  CloseGameWindow();
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_FALSE(window.open);
  EXPECT_EQ(window.timers.count, 0);
  EXPECT_EQ(CanvasPicture(), nullptr);
  EXPECT_EQ(WaitEvent(), Close());
  ASSERT_TRUE(OpenGameWindow(10, 10, "again"));
  // Neither Command(5) nor a tick from the timer at 100 ms survives into the reopened window.
  EXPECT_EQ(WaitEvent(), Close());
}

TEST_F(HeadlessShellTest, ErrorBoxIsRecorded) {
  EXPECT_FALSE(HeadlessWindow().errorShown);
  ShowErrorBox("Tilora::ERROR", "Unable to open window.");
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.errorShown);
  EXPECT_EQ(window.errorTitle, "Tilora::ERROR");
  EXPECT_EQ(window.errorText, "Unable to open window.");
}

TEST_F(HeadlessShellTest, SecondOpenIsRefused) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "first"));
  // The refused open must leave the first window as it was, title included.
  EXPECT_FALSE(OpenGameWindow(20, 20, "second"));
  EXPECT_EQ(HeadlessWindow().title, "first");
}

}  // namespace
