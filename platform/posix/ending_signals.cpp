// The signals that end the game from outside, recorded from the program's first moment and handed
// over to a library that catches them itself (see ending_signals.h).
#include "platform/posix/ending_signals.h"

#include <pthread.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/shell_backend.h"

namespace {

constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t recorded = 0;

void RecordSignal(int) {
  recorded = 1;
}

// The library catches SIGINT and SIGTERM, but SDL leaves the hang-up alone: raising SIGTERM from
// the handler takes the library's path. raise is safe to call in a signal handler.
void RaiseTerminate(int) {
  int savedErrno = errno;
  std::raise(SIGTERM);
  errno = savedErrno;
}

using SignalHandler = void (*)(int);

bool HandledBy(int signal, SignalHandler handler) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler;
}

void SetHandler(int signal, SignalHandler handler) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : EndingSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

// A signal that the program inherited as ignored (nohup, a background job's SIGINT) stays ignored.
void CatchBackendEndingSignals() {
  for (const int signal : EndingSignals) {
    if (HandledBy(signal, SIG_DFL)) {
      SetHandler(signal, RecordSignal);
    }
  }
}

// The recording handlers step aside for the library's, with the signals held back until those
// are in place.
int StartWithEndingSignalsHandedOver(int (*start)()) {
  const sigset_t ending = EndingSignalSet();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  for (const int signal : {SIGTERM, SIGINT}) {
    if (HandledBy(signal, RecordSignal)) {
      SetHandler(signal, SIG_DFL);
    }
  }
  const bool hangUpCaught = HandledBy(SIGHUP, RecordSignal) || HandledBy(SIGHUP, SIG_DFL);
  const int status = start();
  if (hangUpCaught) {
    SetHandler(SIGHUP, status == 0 ? RaiseTerminate : RecordSignal);
  }
  if (status != 0) {
    CatchBackendEndingSignals();
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return status;
}

bool EndingSignalCameBeforeWindow() {
  return recorded != 0;
}
