// Wide text: the program's UTF-8 texts as the UTF-16 that the Windows calls take, and back.
#pragma once

#include <string>
#include <string_view>

// Malformed sequences become U+FFFD; a text too long for the system calls gives an empty text.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
