// The click rule: press and release sequences and the clicks they make on a 100 x 80 canvas.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/shell_core.h"

namespace {

constexpr int Width = 100;
constexpr int Height = 80;

struct ButtonStep {
  bool press = true;
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
};

struct ClickCase {
  std::string name;
  std::vector<ButtonStep> steps;
  std::vector<GameEvent> clicks;
};

// Test names carry the case; printing the whole record would only show its bytes.
void PrintTo(const ClickCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

ButtonStep Press(MouseButton button, int x, int y) {
  return ButtonStep{true, button, x, y};
}

ButtonStep Release(MouseButton button, int x, int y) {
  return ButtonStep{false, button, x, y};
}

GameEvent Click(int x, int y) {
  return GameEvent{.kind = GameEventKind::CanvasClick, .x = x, .y = y};
}

// An open window with a canvas of the test's size.
ShellState ShellWithCanvas() {
  ShellState shell;
  OpenShellWindow(shell);
  EXPECT_TRUE(CreateShellCanvas(shell, Width, Height));
  return shell;
}

constexpr MouseButton L = MouseButton::Left;
constexpr MouseButton R = MouseButton::Right;
constexpr MouseButton M = MouseButton::Middle;

const std::vector<ClickCase> ClickCases = {
    {"PressAndReleaseAtOnePoint", {Press(L, 10, 20), Release(L, 10, 20)}, {Click(10, 20)}},
    {"ReleaseElsewhereOnCanvas", {Press(L, 10, 20), Release(L, 50, 60)}, {Click(50, 60)}},
    {"LastColumnAndRow", {Press(L, 99, 79), Release(L, 99, 79)}, {Click(99, 79)}},
    {"OriginCorner", {Press(L, 0, 0), Release(L, 0, 0)}, {Click(0, 0)}},
    {"ReleaseOnWidth", {Press(L, 10, 10), Release(L, 100, 10)}, {}},
    {"ReleaseOnHeight", {Press(L, 10, 10), Release(L, 10, 80)}, {}},
    {"ReleaseAtNegativeX", {Press(L, 10, 10), Release(L, -1, 10)}, {}},
    {"ReleaseAtNegativeY", {Press(L, 10, 10), Release(L, 10, -5)}, {}},
    {"RightButton", {Press(R, 10, 10), Release(R, 10, 10)}, {}},
    {"MiddleButton", {Press(M, 10, 10), Release(M, 10, 10)}, {}},
    {"PressOutsideReleaseInside", {Press(L, 150, 10), Release(L, 10, 10)}, {}},
    {"ReleaseWithoutPress", {Release(L, 10, 10)}, {}},
    {"DoubleClick",
     {Press(L, 5, 6), Release(L, 5, 6), Press(L, 5, 6), Release(L, 5, 6)},
     {Click(5, 6), Click(5, 6)}},
    // The right button went down off the canvas, so the left press is not the only one down and
    // starts no grab.
    {"LeftPressedWhileRightHeldFromOutside",
     {Press(R, 150, 10), Press(L, 10, 10), Release(L, 10, 10), Release(R, 10, 10)},
     {}},
    // The grab of the left press lasts while the right button goes down and up.
    {"RightPressedDuringLeftPress",
     {Press(L, 10, 10), Press(R, 10, 10), Release(R, 10, 10), Release(L, 12, 14)},
     {Click(12, 14)}},
    // The left release ends nothing while the right is still down; the grab from the right press
    // makes the later left release a click.
    {"LeftReleasedWhileRightHeld",
     {Press(R, 10, 10), Press(L, 10, 10), Release(L, 10, 10), Release(R, 10, 10)},
     {Click(10, 10)}},
    {"GrabEndsWithLastButton", {Press(R, 10, 10), Release(R, 10, 10), Release(L, 10, 10)}, {}},
};

class ClickRuleTest : public testing::TestWithParam<ClickCase> {};

TEST_P(ClickRuleTest, YieldsTheExpectedClicks) {
  ShellState shell = ShellWithCanvas();
  for (const ButtonStep& step : GetParam().steps) {
    if (step.press) {
      PressMouseButton(shell, step.button, step.x, step.y);
    } else {
      ReleaseMouseButton(shell, step.button, step.x, step.y);
    }
  }
  EXPECT_EQ(std::vector<GameEvent>(shell.events.begin(), shell.events.end()), GetParam().clicks);
  EXPECT_FALSE(shell.clicks.grabbed);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ClickRuleTest, testing::ValuesIn(ClickCases),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                           return info.param.name;
                         });

TEST(ClickRule, GrabFollowsTheButtons) {
  ShellState shell = ShellWithCanvas();
  PressMouseButton(shell, L, 10, 10);
  EXPECT_TRUE(shell.clicks.grabbed);
  PressMouseButton(shell, R, 10, 10);
  ReleaseMouseButton(shell, R, 10, 10);
  EXPECT_TRUE(shell.clicks.grabbed) << "the left button is still down";
  ReleaseMouseButton(shell, L, 10, 10);
  EXPECT_FALSE(shell.clicks.grabbed);
}

TEST(ClickRule, PressOffTheCanvasDoesNotGrab) {
  ShellState shell = ShellWithCanvas();
  PressMouseButton(shell, L, Width, 10);
  EXPECT_FALSE(shell.clicks.grabbed);
}

TEST(ClickRule, NoCanvasMeansNoClick) {
  ShellState shell;
  OpenShellWindow(shell);
  PressMouseButton(shell, MouseButton::Left, 0, 0);
  ReleaseMouseButton(shell, MouseButton::Left, 0, 0);
  EXPECT_TRUE(shell.events.empty());
}

}  // namespace
