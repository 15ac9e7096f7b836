// Local clock on POSIX: the time of day through localtime_r.
#include <ctime>

#include "persist/date_value.h"

DateValue LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    return -1;
  }
  // A leap second (60) is counted as the last second of its minute.
  int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return DateValueOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, second);
}
