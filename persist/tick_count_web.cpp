// The millisecond tick counter of the web page: the time of day, as the page's monotonic clock
// starts anew with every visit and would give every visit nearly the same reading.
#include "persist/tick_count.h"

#include <chrono>

uint64_t MillisecondTickCount() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
