// The page's input in the web backend: the browser's pointer and key events turned into the
// front's reports, so that the front's click rule and shortcut table decide what they do.
#include "platform/web/page_input.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/shell.h"
#include "platform/shell_backend.h"
#include "platform/shell_core.h"
#include "platform/web/web_page.h"

namespace {

enum class PageInputKind : uint8_t { Button, Key, GrabLoss, Leaving };

// One input of the page: a press or release of one button with every button the browser holds
// after it, a key with its modifier bits, the grab lost, or the page being left.
struct PageInput {
  PageInputKind kind = PageInputKind::Leaving;
  MouseButton button = MouseButton::Left;
  bool pressed = false;
  std::array<bool, 3> down{};
  int x = 0;
  int y = 0;
  uint32_t key = 0;
};

// Oldest first; the game takes each as it comes unless it sleeps for something else, so it holds
// a few at most.
std::vector<PageInput> pageInputs;

// The browser's numbers of the three buttons: the one an event names (its button field) and its
// bit in the set held (its buttons field).
struct PageButton {
  MouseButton button;
  int number;
  int bit;
};

constexpr std::array<PageButton, 3> PageButtons{{
    {MouseButton::Left, 0, 1},
    {MouseButton::Right, 2, 2},
    {MouseButton::Middle, 1, 4},
}};

// The browser's names of the game's keys (KeyboardEvent.key).
struct PageKey {
  std::string_view name;
  uint32_t code;
};

constexpr std::array<PageKey, 3> PageKeys{{
    {"Tab", KeyTab},
    {"Escape", KeyEscape},
    {"F2", KeyF2},
}};

std::optional<PageButton> PageButtonNumbered(int number) {
  for (const PageButton& page : PageButtons) {
    if (page.number == number) {
      return page;
    }
  }
  return std::nullopt;
}

std::array<bool, 3> ButtonsHeld(int buttons) {
  std::array<bool, 3> down{};
  for (const PageButton& page : PageButtons) {
    down[static_cast<size_t>(page.button)] = (buttons & page.bit) != 0;
  }
  return down;
}

// The key code of the key the browser names; 0 for a key the game has no code for.
uint32_t KeyCodeNamed(std::string_view name) {
  for (const PageKey& page : PageKeys) {
    if (page.name == name) {
      return page.code;
    }
  }
  return 0;
}

uint32_t ModifierBitsHeld(bool shift, bool ctrl, bool alt) {
  return (shift ? ShiftKey : 0) | (ctrl ? CtrlKey : 0) | (alt ? AltKey : 0);
}

// True when the shortcut table takes the key. A focus key gives the canvas, the page's one tab
// stop, the focus at once: the browser moves it nowhere.
bool TakesShortcut(uint32_t key) {
  const std::optional<uint16_t> command = MatchShortcut(FrontShellState().shortcuts, key);
  if (command && IsFocusCommand(*command)) {
    TiloraPageFocusCanvas();
  }
  return command.has_value();
}

// The click rule sees every button as the browser holds it at each button event, pressed on the
// canvas or elsewhere: a button pressed beside the canvas and held onto it makes no press there a
// grab.
void ReportPageInput(const PageInput& input) {
  switch (input.kind) {
    case PageInputKind::Button:
      ReportButtonsDown(input.down);
      if (input.pressed) {
        ReportButtonPress(input.button, input.x, input.y);
      } else {
        ReportButtonRelease(input.button, input.x, input.y);
      }
      break;
    case PageInputKind::Key:
      ReportKeyPress(input.key);
      break;
    case PageInputKind::GrabLoss:
      ReportGrabLoss();
      break;
    case PageInputKind::Leaving:
      ReportCloseRequest();
      break;
  }
}

}  // namespace

// A plain move, or one of the buttons the game has no use for, is no input.
EMSCRIPTEN_KEEPALIVE void TiloraTakePagePointer(int button, int buttons, int x, int y) {
  const std::optional<PageButton> named = PageButtonNumbered(button);
  if (!named) {
    return;
  }
  pageInputs.push_back(PageInput{.kind = PageInputKind::Button,
                                 .button = named->button,
                                 .pressed = (buttons & named->bit) != 0,
                                 .down = ButtonsHeld(buttons),
                                 .x = x,
                                 .y = y});
}

EMSCRIPTEN_KEEPALIVE int TiloraTakePageKey(const char* name, int shift, int ctrl, int alt) {
  const uint32_t code = KeyCodeNamed(name);
  if (code == 0) {
    return 0;
  }
  const uint32_t key = code | ModifierBitsHeld(shift != 0, ctrl != 0, alt != 0);
  pageInputs.push_back(PageInput{.kind = PageInputKind::Key, .key = key});
  return TakesShortcut(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void TiloraTakePageGrabLoss() {
  pageInputs.push_back(PageInput{.kind = PageInputKind::GrabLoss});
}

EMSCRIPTEN_KEEPALIVE void TiloraTakePageLeaving() {
  pageInputs.push_back(PageInput{.kind = PageInputKind::Leaving});
}

EMSCRIPTEN_KEEPALIVE int TiloraHasPageInput() {
  return pageInputs.empty() ? 0 : 1;
}

bool ReportOldestPageInput() {
  if (pageInputs.empty()) {
    return false;
  }
  const PageInput input = pageInputs.front();
  pageInputs.erase(pageInputs.begin());
  ReportPageInput(input);
  return true;
}

void DropPageInput() {
  pageInputs.clear();
}
