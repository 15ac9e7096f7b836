// SDL catches SIGINT and SIGTERM and queues a quit event for them, but a hang-up would end the
// process at once, without the save of a normal end. Raising SIGTERM from the handler takes SDL's
// path; raise is safe to call in a signal handler.
#include "platform/sdl/hang_up.h"

#include <cerrno>
#include <csignal>

namespace {

void RaiseTerminate(int) {
  int savedErrno = errno;
  std::raise(SIGTERM);
  errno = savedErrno;
}

}  // namespace

void EndOnHangUpAsOnTerminate() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
    return;
  }
  struct sigaction forward {};
  forward.sa_handler = RaiseTerminate;
  sigemptyset(&forward.sa_mask);
  sigaction(SIGHUP, &forward, nullptr);
}
