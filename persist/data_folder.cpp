// Data folder: the program's folder, the per-user folders, and the file-system queries and
// folder creation from which start-up picks the folder of the game's files.
#include "persist/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// An environment variable's value; empty when it is unset.
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string WithFinalSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  return path;
}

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

// The path without trailing characters of the given set.
std::string WithoutTrailing(const std::string& path, const char* characters) {
  size_t end = path.find_last_not_of(characters);
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  size_t last = path.rfind('/');
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return std::string();
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      return FolderOfPath(std::string(buffer.data(), static_cast<size_t>(length)));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string UserHomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (home.empty()) {
    home = PasswordEntryHome();
  }
  return WithFinalSeparator(home);
}

std::string UserDataFolder(const std::string& subpath) {
  std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
  if (dataHome.empty() || dataHome.front() != '/') {
    std::string home = UserHomeFolder();
    if (home.empty()) {
      return std::string();
    }
    dataHome = home + ".local/share";
  }
  return dataHome + "/" + subpath + "/";
}

int64_t PathSize(const std::string& path) {
  if (path.empty()) {
    return -1;
  }
  // A path made only of separators is the root.
  std::string name = WithoutTrailing(path, "/");
  struct stat status {};
  if (stat(name.empty() ? "/" : name.c_str(), &status) != 0) {
    return -1;
  }
  return S_ISDIR(status.st_mode) ? -2 : static_cast<int64_t>(status.st_size);
}

bool MakeFolder(const std::string& path) {
  std::string name = WithoutTrailing(path, " /");
  return mkdir(name.c_str(), 0777) == 0;
}

bool CreateFolderPath(const std::string& path) {
  // An empty name names no folder; creating it always fails.
  if (path.empty()) {
    return false;
  }
  std::string whole = WithFinalSeparator(path);
  if (PathSize(whole) != -1) {
    return true;
  }
  bool created = true;
  std::string prefix;
  size_t fieldStart = 0;
  for (size_t separator = whole.find('/'); separator != std::string::npos;
       separator = whole.find('/', fieldStart)) {
    prefix.append(whole, fieldStart, separator - fieldStart);
    // The empty first field of an absolute path stands for the root, which always exists.
    if (!prefix.empty() && PathSize(prefix) == -1 && !MakeFolder(prefix)) {
      created = false;
    }
    prefix += '/';
    fieldStart = separator + 1;
  }
  return created;
}
