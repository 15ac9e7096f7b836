// Preferences file: a UTF-8 text of comments, [groups] and key = value lines.
#pragma once

#include <cstdint>
#include <string>

// Reads "Tilora.prefs" in the folder (empty, or ending with "/") into sizeMode; false when the
// file cannot be opened, sizeMode then unchanged.
bool LoadPreferences(const std::string& folder, int8_t& sizeMode);
// Writes "Tilora.prefs" in the folder; false when the file cannot be created.
bool SavePreferences(const std::string& folder, int8_t sizeMode);

// The number at the start of a text: decimal, $hex or %binary, 64-bit wrap-around.
int64_t TextToNumber(const std::string& text);
