// Wide text through MultiByteToWideChar and WideCharToMultiByte with the UTF-8 code page.
#include "common/windows/wide_text.h"

#include <windows.h>

#include <climits>

namespace {

// Both conversions are two calls of the same form: the first measures the converted text, the
// second writes it.
template <typename Target, typename Source, typename Conversion>
Target ConvertedText(Source text, Conversion convert) {
  if (text.empty() || text.size() > INT_MAX) {
    return Target();
  }
  const int size = static_cast<int>(text.size());
  const int length = convert(text.data(), size, nullptr, 0);
  if (length <= 0) {
    return Target();
  }
  Target converted(static_cast<size_t>(length), '\0');
  return convert(text.data(), size, converted.data(), length) == length ? converted : Target();
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  return ConvertedText<std::wstring>(text, [](const char* from, int size, wchar_t* to, int length) {
    return MultiByteToWideChar(CP_UTF8, 0, from, size, to, length);
  });
}

std::string Utf8FromWide(std::wstring_view text) {
  return ConvertedText<std::string>(text, [](const wchar_t* from, int size, char* to, int length) {
    return WideCharToMultiByte(CP_UTF8, 0, from, size, to, length, nullptr, nullptr);
  });
}
