// Test helpers on POSIX: a forked child whose files may grow only to a given size, to stand for a
// full disk, or that runs as another user, and a file or a folder that nobody may write.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

enum class ChildAnswer { False, True, Failed };

// Runs the action in a forked child, after the preparation, and gives back the action's answer;
// Failed when the preparation failed or the child did not end normally. The child's signals are
// as the code under test leaves them.
inline ChildAnswer RunInChild(const std::function<bool()>& prepare,
                              const std::function<bool()>& action) {
  pid_t child = fork();
  if (child == 0) {
    _exit(!prepare() ? 2 : action() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) > 1) {
    return ChildAnswer::Failed;
  }
  return WEXITSTATUS(status) == 1 ? ChildAnswer::True : ChildAnswer::False;
}

// Runs the action in a forked child whose files cannot grow beyond limitBytes (writes past it
// fall short or fail, as on a full disk); a SIGXFSZ that the code under test does not ignore ends
// the child (Failed).
inline ChildAnswer RunWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()>& action) {
  return RunInChild(
      [limitBytes] {
        rlimit limit{limitBytes, limitBytes};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      action);
}

// Runs the action in a forked child that is that user in that group only, as another player on
// the same machine; Failed when this process may not become them (it is not root).
inline ChildAnswer RunAsUser(uid_t user, gid_t group, const std::function<bool()>& action) {
  return RunInChild(
      [user, group] {
        return setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(user) == 0;
      },
      action);
}

// Makes an existing file or folder unwritable for this process, root included: the immutable
// attribute where the file system and the process's capabilities allow it, else the mode bits,
// which bind everyone but root. A folder then takes no new file, while the files in it stay
// writable. Made() is false when neither holds; the path is made writable again after.
class UnwritablePath {
 public:
  explicit UnwritablePath(std::string path)
      : path_(std::move(path)), folder_(std::filesystem::is_directory(path_)) {
    immutable_ = SetImmutable(true);
    if (!immutable_) {
      chmod(path_.c_str(), folder_ ? S_IRUSR | S_IXUSR : S_IRUSR);
    }
    made_ = !Writable();
  }
  ~UnwritablePath() {
    if (immutable_) {
      SetImmutable(false);
    }
    chmod(path_.c_str(), folder_ ? S_IRWXU : S_IRUSR | S_IWUSR);
  }
  UnwritablePath(const UnwritablePath&) = delete;
  UnwritablePath& operator=(const UnwritablePath&) = delete;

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

  // A file opens for writing; a folder takes a new file.
  bool Writable() const {
    std::string probe = folder_ ? path_ + "/probe" : path_;
    int flags = folder_ ? O_WRONLY | O_CREAT | O_EXCL : O_WRONLY;
    int file = open(probe.c_str(), flags | O_CLOEXEC, 0600);
    if (file < 0) {
      return false;
    }
    close(file);
    if (folder_) {
      unlink(probe.c_str());
    }
    return true;
  }

  std::string path_;
  bool folder_;
  bool immutable_ = false;
  bool made_ = false;
};
