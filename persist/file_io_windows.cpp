// File access on Windows: CreateFileW on wide paths with share modes. The game's open files let
// other programs read them and, while they are open, nobody else write them.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "persist/file_io.h"
#include "platform/windows/wide_text.h"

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

// The full path of the open file with every link resolved, as \\?\C:\... or \\?\UNC\...; empty
// when the system cannot name it.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) {
      return std::wstring();
    }
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

enum class Replacement { Done, Failed, NoNewFile };

// Creates a new file beside the target under a name not taken yet; INVALID_HANDLE_VALUE when
// the folder takes no new file.
HANDLE CreateFileBeside(const std::wstring& target, DWORD attributes, std::wstring& name) {
  const ULONGLONG seed = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentProcessId()) << 20U);
  for (ULONGLONG attempt = 0; attempt < 100; ++attempt) {
    name = target + L"." + std::to_wstring((seed + attempt) % 1000000);
    HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
      return handle;
    }
  }
  return INVALID_HANDLE_VALUE;
}

// Writes the bytes into a new file beside the target, with the target's attributes, and puts it
// on the disk; the caller then renames it over the target, so that the target has either its old
// or its new content whenever the process or the machine stops.
Replacement WriteFileBeside(const std::wstring& target, DWORD attributes, std::string_view bytes,
                            std::wstring& name) {
  HANDLE handle = CreateFileBeside(target, attributes, name);
  if (handle == INVALID_HANDLE_VALUE) {
    return Replacement::NoNewFile;
  }
  bool written =
      WriteToFile(FileOf(handle), bytes.data(), bytes.size()) && FlushFileBuffers(handle) != FALSE;
  written = CloseHandle(handle) != FALSE && written;
  if (!written) {
    DeleteFileW(name.c_str());
  }
  return written ? Replacement::Done : Replacement::Failed;
}

// The bytes over the file from its first byte, the file cut after them. A write that wrote nothing
// has left the old content; one that fell short empties the file.
bool WriteInPlace(HANDLE handle, std::string_view bytes) {
  if (!MoveToStart(handle)) {
    return false;
  }
  const LONGLONG count = WriteOnce(handle, bytes.data(), bytes.size());
  if (count <= 0) {
    return false;
  }
  const bool complete = count == static_cast<LONGLONG>(bytes.size());
  return CutAt(handle, complete ? count : 0) && complete;
}

bool WriteInPlaceAt(const std::wstring& path, std::string_view bytes) {
  HANDLE handle = OpenForReadingAndWriting(path, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool written = WriteInPlace(handle, bytes);
  return CloseHandle(handle) != FALSE && written;
}

// The attributes a new file of the old one's kind keeps: hidden, system, archive and the like,
// not the read-only mark (the old file was written, so it had none) nor what the system sets.
DWORD KeptAttributes(DWORD attributes) {
  constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = attributes & Kept;
  return kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept;
}

// The new content in a file beside the one open, named in written, for the rename over target:
// the open file with every link resolved, so that a link keeps being a link. A file the system
// cannot name leaves no safe place for a new file: it is then written in place.
Replacement WriteReplacement(HANDLE handle, std::string_view bytes, std::wstring& target,
                             std::wstring& written) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    return Replacement::Failed;
  }
  target = FinalPathOf(handle);
  if (target.empty()) {
    return Replacement::NoNewFile;
  }
  return WriteFileBeside(target, KeptAttributes(information.dwFileAttributes), bytes, written);
}

}  // namespace

FileHandle OpenExistingFile(const std::string& path, FileAccess access) {
  return FileOf(access == FileAccess::ReadWrite
                    ? OpenForReadingAndWriting(WideFromUtf8(path), OPEN_EXISTING)
                    : OpenForReading(path));
}

FileHandle OpenFileForSaving(const std::string& path) {
  return FileOf(OpenForReadingAndWriting(WideFromUtf8(path), OPEN_ALWAYS));
}

// Opened without following a link and without emptying it, so that a name that is refused keeps
// what it was; a regular file is emptied once it is known to be one.
FileHandle CreateFileAnew(const std::string& path) {
  HANDLE handle = OpenRegularFile(WideFromUtf8(path), GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle != INVALID_HANDLE_VALUE && !CutAt(handle, 0)) {
    CloseHandle(handle);
    return NoFile;
  }
  return FileOf(handle);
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

bool WriteToFile(FileHandle file, const void* bytes, size_t size) {
  return WriteOnce(HandleOf(file), bytes, size) == static_cast<LONGLONG>(size);
}

// The old file is closed before the new one takes its name: Windows renames nothing over a file
// that is open, whatever its share mode. A file that another program holds open therefore keeps
// its name, and takes the bytes in place, as where the folder takes no new file.
bool ReplaceFileContentAndClose(FileHandle file, const std::string& /*path*/,
                                std::string_view bytes) {
  HANDLE handle = HandleOf(file);
  std::wstring target;
  std::wstring written;
  const Replacement replaced = WriteReplacement(handle, bytes, target, written);
  if (replaced == Replacement::NoNewFile) {
    const bool inPlace = WriteInPlace(handle, bytes);
    return CloseHandle(handle) != FALSE && inPlace;
  }
  CloseHandle(handle);
  if (replaced == Replacement::Failed) {
    return false;
  }
  if (MoveFileExW(written.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(written.c_str());
  return WriteInPlaceAt(target, bytes);
}

bool CloseFile(FileHandle file) {
  return CloseHandle(HandleOf(file)) != FALSE;
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(WideFromUtf8(path).c_str()) != FALSE;
}
