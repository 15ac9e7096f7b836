// The shell front's rules, run through the headless backend: the window and canvas guards, what
// goes on the screen after a pass and after a size change, input through the shortcut table and
// the click rule, the pointer grab, and the timers' deadlines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "artwork/image_slots.h"
#include "platform/headless/headless.h"
#include "platform/shell.h"

namespace {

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

constexpr ImageSlot BlockSlot = 30;

// One pass that draws a solid block of that colour at (x, y).
void DrawBlock(int x, int y, int width, int height, uint8_t red) {
  ASSERT_TRUE(CreateSolidImage(BlockSlot, width, height, red, 100, 50));
  Picture* target = BeginCanvasDrawing();
  ASSERT_NE(target, nullptr);
  DrawImageSlot(*target, BlockSlot, x, y);
  EndCanvasDrawing();
}

uint8_t RedAt(const Picture& picture, int x, int y) {
  return PixelAt(picture, x, y)[2];
}

// The screen shows the back buffer exactly, at its size.
void ExpectScreenShowsCanvas(const std::string& when) {
  const Picture& screen = HeadlessScreen();
  const Picture* canvas = CanvasPicture();
  ASSERT_NE(canvas, nullptr) << when;
  ASSERT_EQ(screen.width, canvas->width) << when;
  ASSERT_EQ(screen.height, canvas->height) << when;
  for (int y = 0; y < canvas->height; ++y) {
    ASSERT_EQ(0, std::memcmp(PixelAt(screen, 0, y), PixelAt(*canvas, 0, y), canvas->width * 3))
        << when << ", row " << y;
  }
}

class ShellFrontTest : public testing::Test {
 protected:
  void SetUp() override { ResetHeadlessShell(); }
  void TearDown() override {
    ResetHeadlessShell();
    FreeAllImageSlots();
  }
  // A shown window with a canvas of its client size.
  static void OpenShownCanvas(int width, int height) {
    ASSERT_TRUE(OpenGameWindow(width, height, "t"));
    ASSERT_TRUE(CreateCanvas(WindowClientWidth(), WindowClientHeight()));
    ShowGameWindow();
  }
};

TEST_F(ShellFrontTest, OpensHiddenAndCentredWithTheDefaultShortcuts) {
  ASSERT_TRUE(OpenGameWindow(576, 704, "Tilora"));
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.open);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.title, "Tilora");
  EXPECT_EQ(WindowClientWidth(), 576);
  EXPECT_EQ(WindowClientHeight(), 704);
  EXPECT_EQ(window.position, (WindowPosition{672, 188}));
  ASSERT_EQ(window.shortcuts.count, 2);
  EXPECT_EQ(window.shortcuts.entries[0].command, NextFocusCommand);
  EXPECT_EQ(window.shortcuts.entries[1].command, PreviousFocusCommand);
  ShowGameWindow();
  EXPECT_TRUE(HeadlessWindow().visible);
}

TEST_F(ShellFrontTest, TallWindowSitsAtTheTopOfTheScreen) {
  ASSERT_TRUE(OpenGameWindow(1152, 1408, "Tilora"));
  EXPECT_EQ(HeadlessWindow().position, (WindowPosition{384, 0}));
}

TEST_F(ShellFrontTest, SecondOpenIsRefused) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "first"));
  EXPECT_FALSE(OpenGameWindow(20, 20, "second"));
  EXPECT_EQ(HeadlessWindow().title, "first");
}

TEST_F(ShellFrontTest, NothingWithoutAWindow) {
  EXPECT_FALSE(CreateCanvas(10, 10));
  EXPECT_FALSE(BeginCanvasDrawing());
  EXPECT_EQ(CanvasWidth(), 0);
  EXPECT_EQ(WindowClientWidth(), 0);
  AddShortcut(KeyF2, 0);
  StartTimer(0, 100);
  ResizeGameWindow(50, 50);
  ShowGameWindow();
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.clientWidth, 0);
  EXPECT_EQ(window.timers.count, 0);
  EXPECT_EQ(WaitEvent(), Close()) << "nothing can arrive without a window";
}

// What the window system cannot do leaves the front as if it had not been asked.
TEST_F(ShellFrontTest, BackendFailuresLeaveNothingBehind) {
  SetHeadlessFailures({.openWindow = true});
  EXPECT_FALSE(OpenGameWindow(100, 100, "t"));
  EXPECT_FALSE(HeadlessWindow().open);
  EXPECT_EQ(WindowClientWidth(), 0);

  SetHeadlessFailures({.createCanvas = true});
  ASSERT_TRUE(OpenGameWindow(100, 100, "t"));
  EXPECT_FALSE(CreateCanvas(100, 100));
  EXPECT_EQ(CanvasPicture(), nullptr);
  EXPECT_FALSE(BeginCanvasDrawing());
}

// A pass that is open already keeps the next one from opening: passes do not nest.
TEST_F(ShellFrontTest, APassOpenAlreadyRefusesTheNext) {
  OpenShownCanvas(100, 100);
  ASSERT_NE(BeginCanvasDrawing(), nullptr);
  EXPECT_EQ(BeginCanvasDrawing(), nullptr);
  EndCanvasDrawing();
  EndCanvasDrawing();
  EXPECT_EQ(HeadlessWindow().drawingPasses, 1);
}

TEST_F(ShellFrontTest, DrawingPassesDrawIntoTheRetainedBuffer) {
  OpenShownCanvas(20, 10);
  DrawBlock(0, 0, 4, 4, 200);
  DrawBlock(16, 6, 4, 4, 180);
  EXPECT_EQ(HeadlessWindow().drawingPasses, 2);
  const Picture* canvas = CanvasPicture();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(RedAt(*canvas, 0, 0), 200);   // the first pass is kept
  EXPECT_EQ(RedAt(*canvas, 19, 9), 180);  // the second pass
  EXPECT_EQ(RedAt(*canvas, 10, 5), 255);  // white where nothing was drawn
  ExpectScreenShowsCanvas("after two passes");
}

TEST_F(ShellFrontTest, APassPutsUpOnlyItsChangedArea) {
  OpenShownCanvas(40, 30);
  DrawBlock(0, 0, 40, 30, 10);
  const int presents = HeadlessWindow().presents;
  DrawBlock(8, 4, 5, 6, 90);
  EXPECT_EQ(HeadlessWindow().presents, presents + 1);
  EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{8, 4, 13, 10}));
  ExpectScreenShowsCanvas("after a small pass");
}

// Before the window is shown nothing goes up; showing it puts up the whole canvas, and the next
// pass only its own area.
TEST_F(ShellFrontTest, AHiddenWindowGetsTheWholeCanvasWhenShown) {
  ASSERT_TRUE(OpenGameWindow(30, 20, "t"));
  ASSERT_TRUE(CreateCanvas(30, 20));
  DrawBlock(2, 2, 10, 10, 70);
  EXPECT_EQ(HeadlessWindow().presents, 0);
  ShowGameWindow();
  ExpectScreenShowsCanvas("after showing");
  DrawBlock(20, 10, 3, 3, 140);
  EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{20, 10, 23, 13}));
  ExpectScreenShowsCanvas("after the first pass on the shown window");
}

// The canvas follows the window only with ResizeCanvas, which puts the new buffer up at once:
// the old picture in its top-left corner, cut where smaller, white beyond.
TEST_F(ShellFrontTest, ResizeCanvasPutsTheNewBufferUpAtOnce) {
  struct SizeCase {
    const char* what;
    int width;
    int height;
  };
  const SizeCase cases[] = {{"larger", 60, 50}, {"smaller", 12, 9}, {"wider, lower", 70, 8}};
  for (const SizeCase& c : cases) {
    ResetHeadlessShell();
    OpenShownCanvas(40, 30);
    DrawBlock(0, 0, 40, 30, 20);
    ResizeGameWindow(c.width, c.height);
    EXPECT_EQ(CanvasWidth(), 40) << c.what;
    ResizeCanvas(WindowClientWidth(), WindowClientHeight());
    ASSERT_EQ(CanvasWidth(), c.width) << c.what;
    EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{0, 0, c.width, c.height})) << c.what;
    ExpectScreenShowsCanvas(c.what);
    const Picture& screen = HeadlessScreen();
    EXPECT_EQ(RedAt(screen, 0, 0), 20) << c.what;
    EXPECT_EQ(RedAt(screen, c.width - 1, c.height - 1), c.width > 40 || c.height > 30 ? 255 : 20)
        << c.what;
  }
}

// After the window's size changed, the screen no longer matches the canvas: the next pass puts
// the whole canvas up, or the wait does when no pass comes first.
TEST_F(ShellFrontTest, ANewWindowSizeBringsUpTheWholeCanvas) {
  OpenShownCanvas(40, 30);
  ResizeGameWindow(40, 30);
  DrawBlock(3, 3, 2, 2, 50);
  EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{0, 0, 40, 30})) << "after a pass";
  DrawBlock(5, 5, 2, 2, 60);
  EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{5, 5, 7, 7}));
  ResizeGameWindow(40, 30);
  const int presents = HeadlessWindow().presents;
  EXPECT_EQ(WaitEvent(), Close());
  EXPECT_EQ(HeadlessWindow().presents, presents + 1);
  EXPECT_EQ(HeadlessWindow().lastPresent, (PictureArea{0, 0, 40, 30})) << "at the wait";
}

TEST_F(ShellFrontTest, ScriptedInputGoesThroughTheTableAndTheClickRule) {
  OpenShownCanvas(100, 80);
  AddShortcut(KeyF2, 0);
  AddShortcut(KeyEscape, 1);
  QueueHeadlessKeyPress(KeyTab);
  QueueHeadlessKeyPress(KeyF2 | ShiftKey);
  QueueHeadlessKeyPress(KeyF2);
  QueueHeadlessClick(99, 79);
  QueueHeadlessButtonPress(MouseButton::Left, 10, 10);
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

// The window system's capture follows the grab: taken at the press, let go at the release that
// ends the grab, before the game gets the click, and with or without a click.
TEST_F(ShellFrontTest, TheCaptureEndsAtTheReleaseBeforeTheClickArrives) {
  struct GrabCase {
    const char* what;
    MouseButton button;
    int releaseX;
    std::vector<GameEvent> events;
  };
  const GrabCase cases[] = {
      {"a click", MouseButton::Left, 5, {Click(5, 5)}},
      {"a release outside the canvas", MouseButton::Left, 50, {}},
      {"the right button", MouseButton::Right, 5, {}},
  };
  for (const GrabCase& c : cases) {
    ResetHeadlessShell();
    OpenShownCanvas(20, 20);
    QueueHeadlessButtonPress(c.button, 5, 5);
    EXPECT_EQ(WaitEvent(), Close()) << c.what << ": the press alone yields nothing";
    EXPECT_TRUE(HeadlessWindow().grabHeld) << c.what;
    QueueHeadlessButtonRelease(c.button, c.releaseX, 5);
    QueueHeadlessEvent(Close());
    std::vector<GameEvent> events;
    for (GameEvent event = WaitEvent(); event != Close(); event = WaitEvent()) {
      events.push_back(event);
      EXPECT_FALSE(HeadlessWindow().grabHeld) << c.what << ": held while the game has the click";
    }
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_FALSE(HeadlessWindow().grabHeld) << c.what;
  }
}

TEST_F(ShellFrontTest, APressBesideTheCanvasTakesNoCapture) {
  OpenShownCanvas(20, 20);
  QueueHeadlessButtonPress(MouseButton::Left, 25, 5);
  EXPECT_EQ(WaitEvent(), Close());
  EXPECT_FALSE(HeadlessWindow().grabHeld);
}

TEST_F(ShellFrontTest, TimersTickAtTheirDeadlines) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "t"));
  StartTimer(0, 1000);
  QueueHeadlessClick(1, 1);  // no canvas: no click, and the clock stands still meanwhile
  EXPECT_EQ(WaitEvent(), Tick(0));
  EXPECT_EQ(HeadlessWindow().clockMs, 1000);
  EXPECT_EQ(WaitEvent(), Tick(0));
  EXPECT_EQ(HeadlessWindow().clockMs, 2000);
  StopTimer(0);
  EXPECT_EQ(HeadlessWindow().timers.count, 0);
  EXPECT_EQ(WaitEvent(), Close());
  EXPECT_EQ(HeadlessWindow().clockMs, 2000);
}

TEST_F(ShellFrontTest, QueuedInputComesBeforeTheNextTick) {
  ASSERT_TRUE(OpenGameWindow(10, 10, "t"));
  AddShortcut(KeyF2, 0);
  StartTimer(4, 500);
  QueueHeadlessKeyPress(KeyF2);
  EXPECT_EQ(WaitEvent(), Command(0));
  EXPECT_EQ(WaitEvent(), Tick(4));
  EXPECT_EQ(HeadlessWindow().clockMs, 500);
}

TEST_F(ShellFrontTest, CloseStopsTimersAndDropsPendingInput) {
  OpenShownCanvas(10, 10);
  StartTimer(0, 100);
  QueueHeadlessEvent(Command(5));
  CloseGameWindow();
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_FALSE(window.open);
  EXPECT_EQ(window.timers.count, 0);
  EXPECT_EQ(CanvasPicture(), nullptr);
  EXPECT_EQ(WaitEvent(), Close());
  ASSERT_TRUE(OpenGameWindow(10, 10, "again"));
  EXPECT_EQ(WaitEvent(), Close());
}

// The start-up shows the box when the window could not be opened, so it needs no window.
TEST_F(ShellFrontTest, TheErrorBoxNeedsNoWindow) {
  SetHeadlessFailures({.openWindow = true});
  ASSERT_FALSE(OpenGameWindow(10, 10, "t"));
  ShowErrorBox("Tilora::ERROR", "Unable to open window.");
  const HeadlessWindowState window = HeadlessWindow();
  EXPECT_TRUE(window.errorShown);
  EXPECT_EQ(window.errorTitle, "Tilora::ERROR");
  EXPECT_EQ(window.errorText, "Unable to open window.");
}

}  // namespace
