// Data folder: the rules shared by every platform, applied with the platform's separator and
// file-system calls (folder_system.h).
#include "persist/data_folder.h"

#include "persist/folder_rules.h"
#include "persist/folder_system.h"

// Builds folder paths as text and creates the folders along them, reaching the file system only
// through functions that the platform supplies. Paths carry a final separator so that names can be
// appended directly, and it is trimmed off just before a single folder is made. The long form of
// CreateFolderPath takes the separator, the size query and the maker as parameters; the short form
// passes the platform's.
std::string WithoutTrailing(const std::string& path, std::string_view characters) {
  size_t end = path.find_last_not_of(characters);
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string WithFinalSeparator(std::string path, char separator) {
  if (!path.empty() && path.back() != separator) {
    path += separator;
  }
  return path;
}

std::string ComposeUserDataFolder(const ApplicationDataFolder& appData,
                                  const std::string& homeFolder, const std::string& subpath,
                                  char separator) {
  if (!appData.located) {
    return std::string();
  }
  // A located folder with an empty path falls back to the home folder, which UserHomeFolder has
  // already ended with a separator.
  std::string base = appData.path.empty() ? homeFolder : appData.path + separator;
  return base + subpath + separator;
}

bool CreateFolderPath(const std::string& path, char separator, PathSizeQuery pathSize,
                      FolderMaker makeFolder) {
  // An empty name names no folder; creating it always fails.
  if (path.empty()) {
    return false;
  }
  // The loop takes a field only when a separator follows it, so the last folder needs one too:
  // "a/b" becomes "a/b/" and gives the prefixes "a" and "a/b".
  std::string whole = WithFinalSeparator(path, separator);
  if (pathSize(whole) != MissingPathSize) {
    return true;
  }
  bool created = true;
  std::string prefix;
  size_t fieldStart = 0;
  for (size_t end = whole.find(separator); end != std::string::npos;
       end = whole.find(separator, fieldStart)) {
    prefix.append(whole, fieldStart, end - fieldStart);
    // The empty first field of a path that starts with a separator stands for the root, which
    // always exists.
    if (!prefix.empty() && pathSize(prefix) == MissingPathSize && !makeFolder(prefix)) {
      // A failure does not stop the walk: deeper folders are still tried, but the result stays
      // false.
      created = false;
    }
    prefix += separator;
    fieldStart = end + 1;
  }
  return created;
}

std::string FolderOfPath(const std::string& path) {
  size_t last = path.find_last_of(AcceptedSeparators);
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ProgramFolder() {
  return FolderOfPath(RunningProgramPath());
}

std::string UserHomeFolder() {
  return WithFinalSeparator(ProfileFolderPath(), FolderSeparator);
}

std::string UserDataFolder(const std::string& subpath) {
  return ComposeUserDataFolder(LocateApplicationDataFolder(), UserHomeFolder(), subpath,
                               FolderSeparator);
}

bool MakeFolder(const std::string& path) {
  return MakeFolderExactly(WithoutTrailing(path, std::string(" ") + AcceptedSeparators));
}

bool CreateFolderPath(const std::string& path) {
  return CreateFolderPath(path, FolderSeparator, PathSize, MakeFolder);
}
