// For a window system that neither keeps timers nor matches shortcuts: the front then waits for
// the timer deadlines itself and matches the reported key presses.
#include "platform/shell_backend.h"

bool BackendKeepsTimers() {
  return false;
}

bool StartBackendTimer(int32_t /*number*/, int32_t /*periodMs*/) {
  return true;
}

void StopBackendTimer(int32_t /*number*/) {}

void UpdateBackendShortcuts(const ShortcutTable& /*table*/) {}
