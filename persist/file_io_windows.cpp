// File access on Windows: CreateFileW on wide paths with share modes. The game's open files let
// other programs read them and, while they are open, nobody else write them.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "common/windows/wide_text.h"
#include "persist/file_io.h"
#include "persist/file_system.h"

namespace {

HANDLE HandleOf(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

FileHandle FileOf(HANDLE handle) {
  return reinterpret_cast<FileHandle>(handle);
}

// A file on a disk; a device (NUL, CON, COM1), a pipe or, opened without following it, a link or
// another reparse point is none. Folders do not open without backup semantics at all.
bool IsRegularFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) != FALSE &&
         (information.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

HANDLE OpenRegularFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                       DWORD flags) {
  HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  if (handle != INVALID_HANDLE_VALUE && !IsRegularFile(handle)) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

HANDLE OpenForReadingAndWriting(const std::wstring& path, DWORD disposition) {
  return OpenRegularFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, disposition,
                         FILE_ATTRIBUTE_NORMAL);
}

// A file that another program is writing, and shares for writing, opens for reading only when
// this program shares it for writing too.
HANDLE OpenForReading(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  HANDLE handle = OpenRegularFile(wide, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    handle =
        OpenRegularFile(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0);
  }
  return handle;
}

bool MoveToStart(HANDLE handle) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != FALSE;
}

// Makes the file exactly that many bytes long, its position at the end.
bool CutAt(HANDLE handle, LONGLONG size) {
  LARGE_INTEGER position{};
  position.QuadPart = size;
  return SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) != FALSE &&
         SetEndOfFile(handle) != FALSE;
}

// The number of bytes that one WriteFile wrote; -1 when it failed at once.
LONGLONG WriteOnce(HANDLE handle, const void* bytes, size_t size) {
  if (size > MAXDWORD) {
    return -1;
  }
  DWORD written = 0;
  if (!WriteFile(handle, bytes, static_cast<DWORD>(size), &written, nullptr)) {
    return written == 0 ? -1 : written;
  }
  return written;
}

// The attributes a new file of the old one's kind keeps: hidden, system, archive and the like,
// not the read-only mark (the old file was written, so it had none) nor what the system sets.
DWORD KeptAttributes(DWORD attributes) {
  constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = attributes & Kept;
  return kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept;
}

// Windows has no owner of the kind the rules compare: owner and group stay 0.
FileFacts FactsOf(FileHandle file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(HandleOf(file), &information)) {
    return FileFacts{};
  }
  return FileFacts{true, 0, 0, KeptAttributes(information.dwFileAttributes),
                   information.nNumberOfLinks};
}

// The full path of the open file with every link resolved, as \\?\C:\... or \\?\UNC\...; empty
// when the system cannot name it.
std::string ResolvedName(FileHandle file, const std::string& /*path*/) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(HandleOf(file), path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) {
      return std::string();
    }
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(length);
  }
}

NewFileResult CreateNew(const std::string& name, FileHandle& file) {
  HANDLE handle = CreateFileW(WideFromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  file = FileOf(handle);
  if (handle != INVALID_HANDLE_VALUE) {
    return NewFileResult::Created;
  }
  return GetLastError() == ERROR_FILE_EXISTS ? NewFileResult::NameTaken : NewFileResult::Refused;
}

bool TakeFacts(FileHandle file, const FileFacts& facts) {
  FILE_BASIC_INFO information{};
  information.FileAttributes = facts.mode;
  return SetFileInformationByHandle(HandleOf(file), FileBasicInfo, &information,
                                    sizeof information) != FALSE;
}

int64_t WriteAt(FileHandle file, int64_t offset, std::string_view bytes) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  if (!SetFilePointerEx(HandleOf(file), position, nullptr, FILE_BEGIN)) {
    return -1;
  }
  return WriteOnce(HandleOf(file), bytes.data(), bytes.size());
}

bool CutFileAt(FileHandle file, int64_t size) {
  return CutAt(HandleOf(file), size);
}

bool Flush(FileHandle file) {
  return FlushFileBuffers(HandleOf(file)) != FALSE;
}

FileHandle OpenExistingForWriting(const std::string& name) {
  return FileOf(OpenForReadingAndWriting(WideFromUtf8(name), OPEN_EXISTING));
}

bool Rename(const std::string& from, const std::string& to) {
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Opened for no access and without following a link, so that nothing at the name changes.
NameKind KindOfName(const std::string& name) {
  HANDLE handle = CreateFileW(
      WideFromUtf8(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameKind::Missing
                                                                          : NameKind::Other;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = IsRegularFile(handle) && GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!regular) {
    return NameKind::Other;
  }
  return (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? NameKind::ReadOnlyFile
                                                                       : NameKind::RegularFile;
}

// File times count 100-nanosecond steps.
int64_t FileTimeSteps(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32U) |
                              time.dwLowDateTime);
}

std::vector<AgedName> FilesBeginningWith(const std::string& stem) {
  constexpr int64_t StepsPerSecond = 10000000;
  const size_t cut = stem.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : stem.substr(0, cut + 1);
  std::vector<AgedName> files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(WideFromUtf8(stem + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return files;
  }
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
      const int64_t steps = FileTimeSteps(now) - FileTimeSteps(found.ftLastWriteTime);
      files.push_back({folder + Utf8FromWide(found.cFileName), steps / StepsPerSecond});
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

uint64_t UniqueNumber() {
  return GetTickCount64() ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 20U);
}

}  // namespace

const FileCalls SystemFileCalls = {
    FactsOf, ResolvedName, CreateNew,    TakeFacts,  ReadFileStart,
    WriteAt, CutFileAt,    Flush,        CloseFile,  OpenExistingForWriting,
    Rename,  RemoveFile,   UniqueNumber, KindOfName, FilesBeginningWith,
};

FileHandle OpenExistingFile(const std::string& path, FileAccess access) {
  return FileOf(access == FileAccess::ReadWrite
                    ? OpenForReadingAndWriting(WideFromUtf8(path), OPEN_EXISTING)
                    : OpenForReading(path));
}

// An existing file first, so that only a file made here counts as created.
FileHandle OpenFileForSaving(const std::string& path, bool& created) {
  const std::wstring wide = WideFromUtf8(path);
  created = false;
  HANDLE handle = OpenForReadingAndWriting(wide, OPEN_EXISTING);
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) {
    return FileOf(handle);
  }
  handle = OpenForReadingAndWriting(wide, CREATE_NEW);
  if (handle != INVALID_HANDLE_VALUE) {
    created = true;
    return FileOf(handle);
  }
  // A link to a file yet to be made: the file is made where the link points.
  return GetLastError() == ERROR_FILE_EXISTS ? FileOf(OpenForReadingAndWriting(wide, OPEN_ALWAYS))
                                             : NoFile;
}

bool ReadFileStart(FileHandle file, size_t limit, std::string& content) {
  char chunk[65536];
  content.clear();
  if (!MoveToStart(HandleOf(file))) {
    return false;
  }
  while (content.size() < limit) {
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, limit - content.size()));
    DWORD count = 0;
    if (!ReadFile(HandleOf(file), chunk, wanted, &count, nullptr)) {
      return false;
    }
    if (count == 0) {
      break;
    }
    content.append(chunk, count);
  }
  return true;
}

bool CloseFile(FileHandle file) {
  return CloseHandle(HandleOf(file)) != FALSE;
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(WideFromUtf8(path).c_str()) != FALSE;
}
