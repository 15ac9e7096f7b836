// Test helpers: a fresh temporary folder per test, file reading and writing, and a forked child
// whose files may grow only to a given size, to stand for a full disk, and a file that nobody
// may write.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// A folder created empty for one test and removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilora-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) == nullptr ? std::string() : pattern + "/";
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending with "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

enum class ChildAnswer { False, True, Failed };

// Runs the action in a forked child whose files cannot grow beyond limitBytes (writes past it
// fall short or fail, as on a full disk) and gives back the action's answer; Failed when the
// limit could not be set or the child did not end normally.
inline ChildAnswer RunWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()>& action) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{limitBytes, limitBytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(2);
    }
    _exit(action() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) > 1) {
    return ChildAnswer::Failed;
  }
  return WEXITSTATUS(status) == 1 ? ChildAnswer::True : ChildAnswer::False;
}

// Makes an existing file unwritable for this process, root included: the immutable attribute
// where the file system and the process's capabilities allow it, else the mode bits, which bind
// everyone but root. Made() is false when neither holds; the file is made writable again after.
class UnwritableFile {
 public:
  explicit UnwritableFile(std::string path) : path_(std::move(path)) {
    immutable_ = SetImmutable(true);
    if (!immutable_) {
      chmod(path_.c_str(), S_IRUSR);
    }
    int probe = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    made_ = probe < 0;
    if (probe >= 0) {
      close(probe);
    }
  }
  ~UnwritableFile() {
    if (immutable_) {
      SetImmutable(false);
    }
    chmod(path_.c_str(), S_IRUSR | S_IWUSR);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

  bool Made() const { return made_; }

 private:
  bool SetImmutable(bool on) const {
    int file = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
      return false;
    }
    int flags = 0;
    bool set = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      set = ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(file);
    return set;
  }

  std::string path_;
  bool immutable_ = false;
  bool made_ = false;
};
