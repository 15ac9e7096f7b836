// The SDL keys and modifiers as the shell's key codes: the game's keys and the ignored modifiers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "platform/shell.h"

namespace {

// Checks the translation from SDL to the shell's key codes in two halves: a table of single keys,
// run as one named test per row, and the modifier masks, where several SDL bits may fold into one
// or none.
struct SdlKeyCase {
  std::string name;
  SDL_Keycode sdlKey = SDLK_UNKNOWN;
  // Zero means the key has no code, as for Shift pressed by itself.
  uint32_t keyCode = 0;
};

// Test names carry the case; printing the whole record would only show its bytes.
void PrintTo(const SdlKeyCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Function keys run on from F1 = 112, so F13 is 124. SDL's letter keys are lower case and become
// capitals, and keypad digits start at 96, apart from the main row's '0' to '9'.
const std::vector<SdlKeyCase> KeyCases = {
    {"F2", SDLK_F2, KeyF2},          {"Escape", SDLK_ESCAPE, KeyEscape},
    {"Tab", SDLK_TAB, KeyTab},       {"F1", SDLK_F1, 112},
    {"F12", SDLK_F12, 123},          {"F13", SDLK_F13, 124},
    {"LetterA", SDLK_a, 'A'},        {"LetterZ", SDLK_z, 'Z'},
    {"Digit0", SDLK_0, '0'},         {"Digit9", SDLK_9, '9'},
    {"Keypad1", SDLK_KP_1, 97},      {"Keypad9", SDLK_KP_9, 105},
    {"Keypad0", SDLK_KP_0, 96},      {"Return", SDLK_RETURN, 13},
    {"Left", SDLK_LEFT, 37},         {"Delete", SDLK_DELETE, 46},
    {"ShiftItself", SDLK_LSHIFT, 0}, {"Unknown", SDLK_UNKNOWN, 0},
};

class SdlKeyTest : public testing::TestWithParam<SdlKeyCase> {};

TEST_P(SdlKeyTest, MapsToTheKeyCode) {
  EXPECT_EQ(KeyCodeOfSdlKey(GetParam().sdlKey), GetParam().keyCode);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyTest, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<SdlKeyCase>& info) {
                           // GoogleTest needs these names unique and made of letters, digits or
                           // underscores.
                           return info.param.name;
                         });

TEST(SdlModifiers, ShiftCtrlAltOnly) {
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_NONE), 0U);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_LSHIFT), ShiftKey);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_RSHIFT), ShiftKey);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_RCTRL), CtrlKey);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_LALT), AltKey);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_LSHIFT | KMOD_LCTRL | KMOD_RALT),
            ShiftKey | CtrlKey | AltKey);
  // Lock keys must add no bits, or a shortcut would stop matching while Num Lock is on.
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_NUM | KMOD_CAPS | KMOD_GUI | KMOD_MODE | KMOD_SCROLL), 0U);
  EXPECT_EQ(ModifierBitsOfSdlMod(KMOD_NUM | KMOD_LCTRL), CtrlKey);
}

}  // namespace
