// Local clock on Windows: the time of day through GetLocalTime.
#include <windows.h>

#include "persist/date_value.h"

DateValue LocalNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return DateValueOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                     local.wSecond);
}
