// File access on POSIX systems. Linux has no share modes: other programs may always read a file
// the game holds open, so read-write and read-only are the only two ways to open one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "persist/file_io.h"

namespace {

int DescriptorOf(FileHandle file) {
  return static_cast<int>(file);
}

// Opens a name that must be a regular file. Without O_NONBLOCK, opening a pipe would wait for a
// partner that may never come.
FileHandle OpenRegularFile(const std::string& path, int flags) {
  int file = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (file < 0) {
    return NoFile;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return NoFile;
  }
  return file;
}

// With SIGXFSZ ignored, a write beyond the file-size limit fails with EFBIG, as on a full disk,
// instead of ending the process.
ssize_t WriteOnce(int file, const void* bytes, size_t size) {
  std::signal(SIGXFSZ, SIG_IGN);
  return write(file, bytes, size);
}

// The path with every link resolved; empty when it cannot be resolved.
std::string ResolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::string();
  }
  std::string result(resolved);
  std::free(resolved);
  return result;
}

enum class Replacement { Done, Failed, NoNewFile };

// Writes the bytes into a new file beside the target, with the target's permissions, and puts it
// on the disk before renaming it over the target, so that the target has either its old or its
// new content whenever the process or the machine stops.
Replacement ReplaceByRenaming(const std::string& target, mode_t mode, std::string_view bytes) {
  std::string temporary = target + ".XXXXXX";
  int file = mkostemp(temporary.data(), O_CLOEXEC);
  if (file < 0) {
    return Replacement::NoNewFile;
  }
  fchmod(file, mode & 07777);
  bool written = WriteToFile(file, bytes.data(), bytes.size()) && fsync(file) == 0;
  written = close(file) == 0 && written;
  written = written && rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) {
    unlink(temporary.c_str());
  }
  return written ? Replacement::Done : Replacement::Failed;
}

// The bytes over the file from its first byte, the file cut after them. A write that wrote nothing
// has left the old content; one that fell short empties the file.
bool WriteInPlace(int file, std::string_view bytes) {
  if (lseek(file, 0, SEEK_SET) != 0) {
    return false;
  }
  ssize_t count = WriteOnce(file, bytes.data(), bytes.size());
  if (count <= 0) {
    return false;
  }
  bool complete = count == static_cast<ssize_t>(bytes.size());
  return ftruncate(file, complete ? count : 0) == 0 && complete;
}

// The bytes as the file's content by a rename, else in place; the file stays open.
bool ReplaceFileContent(int file, const std::string& path, std::string_view bytes) {
  struct stat status {};
  if (fstat(file, &status) != 0) {
    return false;
  }
  // A path that cannot be resolved leaves no safe place for a new file; writing in place still
  // keeps a link a link.
  std::string target = ResolvedPath(path);
  Replacement replaced =
      target.empty() ? Replacement::NoNewFile : ReplaceByRenaming(target, status.st_mode, bytes);
  if (replaced == Replacement::NoNewFile) {
    return WriteInPlace(file, bytes);
  }
  return replaced == Replacement::Done;
}

}  // namespace

FileHandle OpenExistingFile(const std::string& path, FileAccess access) {
  return OpenRegularFile(path, access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY);
}

FileHandle OpenFileForSaving(const std::string& path) {
  return OpenRegularFile(path, O_RDWR | O_CREAT);
}

FileHandle CreateFileAnew(const std::string& path) {
  return OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
}

bool ReadFileStart(FileHandle file, size_t limit, std::string& content) {
  char chunk[65536];
  content.clear();
  while (content.size() < limit) {
    size_t wanted = std::min(sizeof chunk, limit - content.size());
    ssize_t count = pread(DescriptorOf(file), chunk, wanted, static_cast<off_t>(content.size()));
    if (count < 0) {
      return false;
    }
    if (count == 0) {
      break;
    }
    content.append(chunk, static_cast<size_t>(count));
  }
  return true;
}

bool WriteToFile(FileHandle file, const void* bytes, size_t size) {
  return WriteOnce(DescriptorOf(file), bytes, size) == static_cast<ssize_t>(size);
}

bool ReplaceFileContentAndClose(FileHandle file, const std::string& path, std::string_view bytes) {
  const bool replaced = ReplaceFileContent(DescriptorOf(file), path, bytes);
  CloseFile(file);
  return replaced;
}

bool CloseFile(FileHandle file) {
  return close(DescriptorOf(file)) == 0;
}

bool RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}
