// Test helpers on Windows: a fresh temporary folder per test, file reading and writing, and the
// names in a folder, on wide paths so that names with any letters work.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/windows/wide_text.h"

// The path of a UTF-8 name, for the checks that std::filesystem makes beside the code under test.
inline std::filesystem::path WidePath(const std::string& path) {
  return std::filesystem::path(WideFromUtf8(path));
}

// The attributes of the file or folder at the path, INVALID_FILE_ATTRIBUTES for none.
inline DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str());
}

// A folder created empty for one test and removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, base) == 0) {
      return;
    }
    for (uint32_t attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      std::wstring name = std::wstring(base) + L"tilora-" + std::to_wstring(GetCurrentProcessId()) +
                          L"-" + std::to_wstring(GetTickCount64() + attempt);
      if (CreateDirectoryW(name.c_str(), nullptr)) {
        path_ = Utf8FromWide(name) + "\\";
      }
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(WidePath(path_), ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending with "\".
  const std::string& Path() const { return path_; }

  // Removes everything in the folder.
  void Empty() const {
    for (const auto& entry : std::filesystem::directory_iterator(WidePath(path_))) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  std::string path_;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(WidePath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(WidePath(path), std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The names in a folder, sorted, as UTF-8.
inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(WidePath(folder))) {
    names.push_back(Utf8FromWide(entry.path().filename().wstring()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
