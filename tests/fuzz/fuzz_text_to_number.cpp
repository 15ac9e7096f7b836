// Fuzz target: any text as a number. Leading blanks and a plus sign change nothing, and a minus
// sign negates with 64-bit wrap-around.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persist/preferences.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int64_t number = TextToNumber(text);
  Require(TextToNumber(" \t" + text) == number);
  bool startsPlain = !text.empty() && text.find_first_of(" \t+-") != 0;
  if (startsPlain) {
    Require(TextToNumber("+" + text) == number);
    uint64_t negated = 0 - static_cast<uint64_t>(number);
    Require(TextToNumber("-" + text) == static_cast<int64_t>(negated));
  }
  return 0;
}
