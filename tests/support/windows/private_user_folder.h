// The per-user data folder of a game test on Windows: the roaming application-data folder of the
// wine prefix that the tests run in, which belongs to the build (the shell folders follow no
// variable of the process). The studio's folder in it is removed before and after each test, and
// the tests that use it hold one CTest resource lock, so that they take turns.
#pragma once

#include <cstdlib>
#include <string>

#include "temp_folder.h"

class PrivateUserFolder {
 public:
  PrivateUserFolder() { RemoveStudioFolder(); }
  ~PrivateUserFolder() { RemoveStudioFolder(); }
  PrivateUserFolder(const PrivateUserFolder&) = delete;
  PrivateUserFolder& operator=(const PrivateUserFolder&) = delete;

  // The game's own folder in it, ending with the separator.
  std::string GameFolder() const { return StudioFolder() + "\\Tilora\\"; }

 private:
  static std::string StudioFolder() {
    const char* appData = std::getenv("APPDATA");
    return std::string(appData == nullptr ? "" : appData) + "\\fernwick game studio";
  }

  static void RemoveStudioFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(WidePath(StudioFolder()), ignored);
  }
};
