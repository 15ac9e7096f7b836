// The SDL keys and modifiers as the shell's platform-neutral key codes and modifier bits.
#include "platform/sdl/sdl_keys.h"

#include <array>

#include "platform/shell.h"

namespace {

// One key whose code follows no run; sdlKey is matched exactly.
struct KeyPair {
  SDL_Keycode sdlKey;
  uint32_t keyCode;
};

// Two SDL keys may share a code here: Return and the keypad's Enter both give 13.
constexpr std::array<KeyPair, 25> SingleKeys = {{
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, KeyTab},    {SDLK_RETURN, 13},       {SDLK_PAUSE, 19},
    {SDLK_ESCAPE, KeyEscape}, {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},           {SDLK_HOME, 36},       {SDLK_LEFT, 37},         {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},       {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_KP_0, 96},       {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},   {SDLK_KP_ENTER, 13},
    {SDLK_MENU, 93},
}};

// Runs of keys whose SDL codes and key codes both count up.
struct KeyRun {
  SDL_Keycode firstSdlKey;
  SDL_Keycode lastSdlKey;
  uint32_t firstKeyCode;
};

// The keypad's 0 stands among the single keys, since SDL numbers it after the keypad's 9. F13
// needs a run of its own because SDL's codes leave a gap after F12, though the key codes go on
// from 123 to 124.
constexpr std::array<KeyRun, 5> KeyRuns = {{
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_F1, SDLK_F12, 112},
    {SDLK_F13, SDLK_F24, 124},
    {SDLK_KP_1, SDLK_KP_9, 97},
}};

}  // namespace

// No key is in both tables, so the order of the two searches does not matter. The 0 at the end
// makes TranslateKeyEvent drop the press.
uint32_t KeyCodeOfSdlKey(SDL_Keycode key) {
  for (const KeyPair& pair : SingleKeys) {
    if (pair.sdlKey == key) {
      return pair.keyCode;
    }
  }
  for (const KeyRun& run : KeyRuns) {
    if (key >= run.firstSdlKey && key <= run.lastSdlKey) {
      // The offset into the run carries over: SDLK_c is 2 past SDLK_a, which gives 'A' + 2, or
      // 'C'.
      return run.firstKeyCode + static_cast<uint32_t>(key - run.firstSdlKey);
    }
  }
  return 0;
}

uint32_t ModifierBitsOfSdlMod(uint16_t mod) {
  uint32_t bits = 0;
  // Each KMOD mask covers the left and the right key, so either one sets the bit.
  if ((mod & KMOD_SHIFT) != 0) {
    bits |= ShiftKey;
  }
  if ((mod & KMOD_CTRL) != 0) {
    bits |= CtrlKey;
  }
  if ((mod & KMOD_ALT) != 0) {
    bits |= AltKey;
  }
  return bits;
}
