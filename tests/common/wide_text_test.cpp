// Tests of the UTF-8 and UTF-16 conversions at the Windows calls.
#include "common/windows/wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, ConvertsBothWaysInAnyLetters) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"Tilora", L"Tilora"},
      {"fernwick game studio\\Tilora", L"fernwick game studio\\Tilora"},
      {"Árvíztűrő tükörfúrógép",
       L"\u00C1rv\u00EDzt\u0171r\u0151 t\u00FCk\u00F6rf\u00FAr\u00F3g\u00E9p"},
      {"遊戲", L"\u904A\u6232"},
      {"🎲", L"\xD83C\xDFB2"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
  }
}

TEST(WideText, MalformedSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(WideFromUtf8("a\xFF"
                         "b"),
            L"a\uFFFDb");
  EXPECT_EQ(WideFromUtf8("\xC3"), L"\uFFFD");
  EXPECT_EQ(Utf8FromWide(std::wstring(1, L'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
