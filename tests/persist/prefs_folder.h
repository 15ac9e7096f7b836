// The preferences tests' fixture: a temporary folder for "Tilora.prefs", and the bytes the game
// saves there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "persist/preferences.h"
#include "temp_folder.h"

inline const std::string Bom = "\xEF\xBB\xBF";

// The file the game saves for the size.
inline std::string SavedBytes(int size) {
  return Bom + "\r\n; Tilora Preferences\r\n[General]\r\nSize = " + std::to_string(size) + "\r\n";
}

class PrefsFolder : public ::testing::Test {
 protected:
  TempFolder temp;
  std::string PrefsPath() const { return temp.Path() + "Tilora.prefs"; }
  int8_t LoadedSize(const std::string& bytes) {
    WriteFileBytes(PrefsPath(), bytes);
    int8_t size = 99;
    EXPECT_TRUE(LoadPreferences(temp.Path(), size));
    return size;
  }
};
