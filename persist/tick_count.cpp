// The millisecond tick counter of a desktop: the monotonic clock, which runs from the system's
// start, so that runs begin at readings far apart.
#include "persist/tick_count.h"

#include <chrono>

uint64_t MillisecondTickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
