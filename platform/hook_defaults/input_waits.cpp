// For a backend that cannot tell whether more input waits: no pass is held back for it.
#include "platform/shell_backend.h"

bool BackendInputWaits() {
  return false;
}
