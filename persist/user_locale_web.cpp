// User locale in the browser: the first of the languages the browser asks pages for, such as
// hu-HU, with plain hu read as hu-HU.
#include <emscripten.h>

#include <array>

#include "persist/user_locale.h"

namespace {

// clang-format off
EM_JS(void, TiloraPageLanguage, (char* buffer, int size), {
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  stringToUTF8(language, buffer, size);
});
// clang-format on

}  // namespace

std::string UserLocaleName(int kind) {
  std::array<char, 128> language{};
  TiloraPageLanguage(language.data(), static_cast<int>(language.size()));
  return LocaleNameOfKind(BrowserLocaleName(language.data()), kind);
}
