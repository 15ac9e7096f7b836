// Data folder on Windows: the program from its module file name, the roaming application-data and
// profile folders from the shell, and the file-system queries and folder creation on wide paths.
// Paths reach the system whole, never cut to the classic 260 characters: a cut path would be
// answered for, or created under, the name of another folder.
#include "persist/data_folder_windows.h"

#include <shlobj.h>
#include <windows.h>

#include "common/windows/wide_text.h"
#include "persist/data_folder.h"
#include "persist/folder_system.h"

const char FolderSeparator = '\\';
const char* const AcceptedSeparators = "\\/";

namespace {

constexpr std::string_view LongPathMarker = "\\\\?\\";

// The file-system path of a shell item list, which is released; empty without one.
std::string PathOfItemList(LPITEMIDLIST list) {
  wchar_t path[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListW(list, path) != FALSE;
  CoTaskMemFree(list);
  return found ? Utf8FromWide(path) : std::string();
}

// A drive letter and a colon, with or without a separator after them. "C:name" is not one: it
// names a file in drive C's current folder.
bool IsDriveName(const std::wstring& path) {
  return path.size() >= 2 && path[1] == L':' &&
         (path.size() == 2 || (path.size() == 3 && (path[2] == L'\\' || path[2] == L'/')));
}

bool DriveExists(const std::wstring& root) {
  return GetDriveTypeW(root.c_str()) > DRIVE_NO_ROOT_DIR;
}

// Network shares and relative names such as ".." that FindFirstFileW does not find, by their
// attributes, else by their drive type.
int64_t SpecialPathSize(const std::wstring& name, const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderPathSize : MissingPathSize;
  }
  return DriveExists(path) ? FolderPathSize : MissingPathSize;
}

// Begins with two "\", two "/" or two ".".
bool StartsSpecially(const std::wstring& path) {
  return path.size() >= 2 && path[0] == path[1] &&
         (path[0] == L'\\' || path[0] == L'/' || path[0] == L'.');
}

}  // namespace

std::string WithoutLongPathMarker(const std::string& path) {
  return path.starts_with(LongPathMarker) ? path.substr(LongPathMarker.size()) : path;
}

std::string RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::string();
    }
    // A full buffer means the name was cut off: try again with more room.
    if (length < path.size()) {
      path.resize(length);
      return WithoutLongPathMarker(Utf8FromWide(path));
    }
    path.resize(path.size() * 2);
  }
}

ApplicationDataFolder LocateApplicationDataFolder() {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list) != S_OK || list == nullptr) {
    return ApplicationDataFolder{};
  }
  return ApplicationDataFolder{true, PathOfItemList(list)};
}

std::string ProfileFolderPath() {
  LPITEMIDLIST list = nullptr;
  if (SHGetFolderLocation(nullptr, CSIDL_PROFILE, nullptr, 0, &list) != S_OK || list == nullptr) {
    return std::string();
  }
  return PathOfItemList(list);
}

int64_t PathSize(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.empty()) {
    return MissingPathSize;
  }
  if (IsDriveName(wide)) {
    return DriveExists(wide.substr(0, 2) + L"\\") ? FolderPathSize : MissingPathSize;
  }
  const std::wstring name = WideFromUtf8(WithoutTrailing(path, AcceptedSeparators));
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return StartsSpecially(wide) ? SpecialPathSize(name, wide) : MissingPathSize;
  }
  FindClose(search);
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FolderPathSize;
  }
  return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32U) |
                              found.nFileSizeLow);
}

bool MakeFolderExactly(const std::string& name) {
  return CreateDirectoryW(WideFromUtf8(name).c_str(), nullptr) != FALSE;
}
