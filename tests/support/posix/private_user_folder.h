// The per-user data folder of a game test on POSIX: a temporary home folder with XDG_DATA_HOME
// unset, and English as the locale, so that a test sees neither the user's files nor their
// language.
#pragma once

#include <string>

#include "environment.h"
#include "temp_folder.h"

class PrivateUserFolder {
 public:
  PrivateUserFolder() {
    environment_.Set("HOME", home_.Path());
    environment_.Set("XDG_DATA_HOME", std::nullopt);
    environment_.Set("LC_ALL", std::nullopt);
    environment_.Set("LC_MESSAGES", std::nullopt);
    environment_.Set("LANG", "en_GB.UTF-8");
  }

  // The game's own folder in it, ending with the separator.
  std::string GameFolder() const {
    return home_.Path() + ".local/share/fernwick game studio/Tilora/";
  }

  ScopedEnvironment& Environment() { return environment_; }

 private:
  TempFolder home_;
  ScopedEnvironment environment_;
};
