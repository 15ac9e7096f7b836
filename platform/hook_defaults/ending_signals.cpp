// For a platform whose programs are ended through the window system's messages (Windows, a web
// page), and for a test process, which keeps its own signals.
#include "platform/shell_backend.h"

void CatchBackendEndingSignals() {}

bool EndingSignalCameBeforeWindow() {
  return false;
}
