// Date values: local wall-clock seconds since 1970, and their formatting by a mask of tokens.
#pragma once

#include <cstdint>
#include <string>

// Seconds since 1970-01-01 00:00:00 on the local wall clock; -1 means no valid date. Widened to
// 64 bits, it covers every second from 1970 to the end of 9999, so the year has four digits.
using DateValue = int64_t;

// The local date and time to the second; -1 when the clock cannot be read or is out of range.
DateValue LocalNow();
// The mask with each token (%yyyy %yy %mm %dd %hh %ii %ss, any case) replaced by a field of the
// value; empty for -1 or any other value outside the covered range.
std::string FormatDateValue(const std::string& mask, DateValue value);

// The value of a date and time of the Gregorian calendar; -1 when out of range or invalid.
DateValue DateValueOf(int year, int month, int day, int hour, int minute, int second);
