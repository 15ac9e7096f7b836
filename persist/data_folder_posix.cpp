// Data folder on POSIX: the program from /proc/self/exe, the XDG data home and the home folder
// from the environment or the password entry (stat and mkdir are in folder_calls_posix.cpp).
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "persist/data_folder.h"
#include "persist/environment_posix.h"
#include "persist/folder_system.h"

namespace {

// The home folder of the password entry of the running user; empty when there is none.
std::string PasswordEntryHome() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return std::string();
  }
  return std::string(found->pw_dir);
}

}  // namespace

std::string RunningProgramPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return std::string();
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProfileFolderPath() {
  std::string home = EnvironmentValue("HOME");
  return home.empty() ? PasswordEntryHome() : home;
}

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
ApplicationDataFolder LocateApplicationDataFolder() {
  std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
  if (!dataHome.empty() && dataHome.front() == '/') {
    return ApplicationDataFolder{true, dataHome};
  }
  std::string home = UserHomeFolder();
  if (home.empty()) {
    return ApplicationDataFolder{};
  }
  return ApplicationDataFolder{true, home + ".local/share"};
}
