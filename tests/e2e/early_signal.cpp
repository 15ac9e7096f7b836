// Loaded into the game (LD_PRELOAD) by the end-to-end tests, to send it a signal at an exact early
// moment of its start: the first time the program calls the C library function named by
// TILORA_EARLY_SIGNAL_AT, the signal named by TILORA_EARLY_SIGNAL (TERM, INT or HUP) is raised
// in the calling thread, and the call then goes on as usual.
//   readlink: the program's own path, the first step of choosing the data folder, before the
//             stored size is read;
//   connect:  the connection to the X display, while the window system starts.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

bool raised = false;

int SignalNamed(const char* name) {
  if (name == nullptr) {
    return 0;
  }
  if (std::strcmp(name, "TERM") == 0) {
    return SIGTERM;
  }
  if (std::strcmp(name, "INT") == 0) {
    return SIGINT;
  }
  return std::strcmp(name, "HUP") == 0 ? SIGHUP : 0;
}

void RaiseOnceAt(const char* function) {
  const char* at = std::getenv("TILORA_EARLY_SIGNAL_AT");
  const int signal = SignalNamed(std::getenv("TILORA_EARLY_SIGNAL"));
  if (raised || at == nullptr || signal == 0 || std::strcmp(at, function) != 0) {
    return;
  }
  raised = true;
  std::raise(signal);
}

template <typename Function>
Function NextDefinition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size) noexcept {
  RaiseOnceAt("readlink");
  using Readlink = ssize_t (*)(const char*, char*, size_t);
  static const Readlink next = NextDefinition<Readlink>("readlink");
  return next(path, buffer, size);
}

extern "C" int connect(int socket, const sockaddr* address, socklen_t length) {
  RaiseOnceAt("connect");
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  static const Connect next = NextDefinition<Connect>("connect");
  return next(socket, address, length);
}
