// Screenshot: the canvas picture saved as a 24-bit BMP named after the local date and time.
#pragma once

#include <cstdint>
#include <string>

// Seconds since 1970-01-01 00:00:00 on the local wall clock; -1 means no valid date.
using DateValue = int64_t;

void SaveScreenshot(const std::string& folder);
DateValue LocalNow();
std::string FormatDateValue(const std::string& mask, DateValue value);
