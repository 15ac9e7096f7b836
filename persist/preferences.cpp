// Preferences: the game's size kept in "Tilora.prefs", and the number reader for its value.
#include "persist/preferences.h"

namespace {

constexpr const char* PrefsFileName = "Tilora.prefs";

// The value of a digit in the base, or -1 when the character is not one.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

}  // namespace

int64_t TextToNumber(const std::string& text) {
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) {
    return 0;
  }
  bool negative = false;
  if (text[at] == '-' || text[at] == '+') {
    negative = text[at] == '-';
    ++at;
  }
  int base = 10;
  if (at < text.size() && (text[at] == '$' || text[at] == '%')) {
    base = text[at] == '$' ? 16 : 2;
    ++at;
  }
  // Unsigned arithmetic wraps modulo 2^64, which is the two's-complement wrap-around wanted.
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    int digit = DigitValue(text[at], base);
    if (digit < 0) {
      break;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(negative ? 0 - value : value);
}

bool LoadPreferences(const std::string& folder, int8_t& sizeMode) {
  PrefsDocument document;
  if (!OpenPrefsFile(document, folder + PrefsFileName)) {
    return false;
  }
  SelectPrefsGroup(document, "General");
  int64_t number = TextToNumber(ReadPrefsValue(document, "Size", "1"));
  // Only the low 8 bits count, read as a signed byte.
  sizeMode = static_cast<int8_t>(static_cast<uint8_t>(number & 0xFF));
  ClosePrefsFile(document);
  return true;
}

bool SavePreferences(const std::string& folder, int8_t sizeMode) {
  PrefsDocument document;
  if (!CreatePrefsFile(document, folder + PrefsFileName)) {
    return false;
  }
  AddPrefsComment(document, "Tilora Preferences");
  SelectPrefsGroup(document, "General");
  WritePrefsValue(document, "Size", std::to_string(sizeMode));
  return ClosePrefsFile(document);
}
