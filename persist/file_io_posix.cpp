// File access on POSIX systems. Linux has no share modes: other programs may always read a file
// the game holds open, so read-write and read-only are the only two ways to open one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "persist/file_io.h"
#include "persist/file_system.h"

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
void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

FileFacts FactsOf(FileHandle file) {
  struct stat status {};
  if (fstat(DescriptorOf(file), &status) != 0) {
    return FileFacts{};
  }
  return FileFacts{true, status.st_uid, status.st_gid, status.st_mode & 07777U, status.st_nlink};
}

// The path with every link resolved; empty when it cannot be resolved.
std::string ResolvedName(FileHandle /*file*/, const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::string();
  }
  std::string result(resolved);
  std::free(resolved);
  return result;
}

NewFileResult CreateNew(const std::string& name, FileHandle& file) {
  file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (file >= 0) {
    return NewFileResult::Created;
  }
  file = NoFile;
  return errno == EEXIST ? NewFileResult::NameTaken : NewFileResult::Refused;
}

// The owner and group first: a change of owner clears the set-user-ID and set-group-ID bits. Only
// root may give a file away; a member of the group may give it the group.
bool TakeFacts(FileHandle file, const FileFacts& facts) {
  const FileFacts now = FactsOf(file);
  if ((now.owner != facts.owner || now.group != facts.group) &&
      fchown(DescriptorOf(file), static_cast<uid_t>(facts.owner),
             static_cast<gid_t>(facts.group)) != 0) {
    return false;
  }
  fchmod(DescriptorOf(file), facts.mode);
  const FileFacts taken = FactsOf(file);
  return taken.known && taken.owner == facts.owner && taken.group == facts.group &&
         taken.mode == facts.mode;
}

int64_t WriteAt(FileHandle file, int64_t offset, std::string_view bytes) {
  IgnoreFileSizeSignal();
  return pwrite(DescriptorOf(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
}

bool CutAt(FileHandle file, int64_t size) {
  return ftruncate(DescriptorOf(file), static_cast<off_t>(size)) == 0;
}

bool Flush(FileHandle file) {
  return fsync(DescriptorOf(file)) == 0;
}

FileHandle OpenExistingForWriting(const std::string& name) {
  return OpenExistingFile(name, FileAccess::ReadWrite);
}

bool Rename(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

// A file whose mode bits let nobody write it is read-only even to root, as a file with the
// read-only attribute is on Windows.
NameKind KindOfName(const std::string& name) {
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0) {
    return errno == ENOENT ? NameKind::Missing : NameKind::Other;
  }
  if (!S_ISREG(status.st_mode)) {
    return NameKind::Other;
  }
  const bool writable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
                        faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
  return writable ? NameKind::RegularFile : NameKind::ReadOnlyFile;
}

std::vector<AgedName> FilesBeginningWith(const std::string& stem) {
  const size_t cut = stem.rfind('/');
  const std::string folder = cut == std::string::npos ? std::string() : stem.substr(0, cut + 1);
  const std::string prefix = stem.substr(folder.size());
  std::vector<AgedName> files;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) {
    return files;
  }
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    struct stat status {};
    if (std::string_view(entry->d_name).starts_with(prefix) &&
        fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      files.push_back({folder + entry->d_name, static_cast<int64_t>(now - status.st_mtime)});
    }
  }
  closedir(listing);
  return files;
}

uint64_t UniqueNumber() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<uint64_t>(getpid()) << 32U) ^ static_cast<uint64_t>(now.tv_sec) * 1000003U ^
         static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

const FileCalls SystemFileCalls = {
    FactsOf, ResolvedName, CreateNew,    TakeFacts,  ReadFileStart,
    WriteAt, CutAt,        Flush,        CloseFile,  OpenExistingForWriting,
    Rename,  RemoveFile,   UniqueNumber, KindOfName, FilesBeginningWith,
};

FileHandle OpenExistingFile(const std::string& path, FileAccess access) {
  return OpenRegularFile(path, access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY);
}

// An existing file first, so that only a file made here counts as created.
FileHandle OpenFileForSaving(const std::string& path, bool& created) {
  created = false;
  FileHandle file = OpenRegularFile(path, O_RDWR);
  if (file != NoFile || errno != ENOENT) {
    return file;
  }
  file = OpenRegularFile(path, O_RDWR | O_CREAT | O_EXCL);
  if (file != NoFile) {
    created = true;
    return file;
  }
  // A link to a file yet to be made: the file is made where the link points.
  return errno == EEXIST ? OpenRegularFile(path, O_RDWR | O_CREAT) : NoFile;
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

bool CloseFile(FileHandle file) {
  return close(DescriptorOf(file)) == 0;
}

bool RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}
