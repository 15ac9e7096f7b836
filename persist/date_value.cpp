// Date values: wall-clock seconds since 1970, and their formatting by a mask of tokens.
#include "persist/date_value.h"

#include "persist/ascii_text.h"

namespace {

// Converts between calendar fields and a count of seconds, and writes such a count as text.
// DateValueOf checks the fields and turns them into days plus seconds of the day; FormatDateValue
// splits a value back into fields and replaces the mask's tokens with them. Both directions use
// years that start in March, and no time zone is applied. Values outside 1970 to 9999 are refused,
// which keeps the divisions free of negative numbers and the year at four digits.
constexpr int64_t SecondsPerDay = 86400;
constexpr int FirstYear = 1970;
constexpr int LastYear = 9999;

struct DateFields {
  int year, month, day, hour, minute, second;
};

// Days since 1970-01-01 of a Gregorian date, by the era-of-400-years method.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count to the previous year, so a leap day is the last day of its year and
  // shifts no later month.
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 1970-01-01 the era is 4 and the day of the era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil for days counted from 1970-01-01, zero or more.
void CivilFromDays(int64_t days, DateFields& fields) {
  int64_t shifted = days + 719468;
  int64_t era = shifted / 146097;
  int64_t dayOfEra = shifted - era * 146097;
  // Leap days are taken out before dividing by 365. The last term matters only on day 146096, the
  // era's final day, which would otherwise fall in year 400 instead of 399.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  fields.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  fields.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  fields.year = static_cast<int>(yearOfEra + era * 400 + (fields.month <= 2 ? 1 : 0));
}

int DaysInMonth(int year, int month) {
  constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Lengths[month - 1];
}

DateValue LastDateValue() {
  return DateValueOf(LastYear, 12, 31, 23, 59, 59);
}

DateFields DecodeDateValue(DateValue value) {
  DateFields fields{};
  CivilFromDays(value / SecondsPerDay, fields);
  int64_t secondOfDay = value % SecondsPerDay;
  fields.hour = static_cast<int>(secondOfDay / 3600);
  fields.minute = static_cast<int>(secondOfDay / 60 % 60);
  fields.second = static_cast<int>(secondOfDay % 60);
  return fields;
}

// Every two-digit field (month, day, hour, minute, second, year modulo 100) is below 100.
std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Whether the lower-case token stands in the mask at that position, in any letter case.
bool TokenAt(const std::string& mask, size_t at, const char* token) {
  for (size_t i = 0; token[i] != '\0'; ++i) {
    if (at + i >= mask.size() || AsciiLower(mask[at + i]) != token[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

DateValue DateValueOf(int year, int month, int day, int hour, int minute, int second) {
  // The month is checked before DaysInMonth uses it as an array index.
  if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    // Lies below every valid value, so FormatDateValue answers it with an empty text.
    return -1;
  }
  return DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string FormatDateValue(const std::string& mask, DateValue value) {
  if (value < 0 || value > LastDateValue()) {
    return std::string();
  }
  DateFields fields = DecodeDateValue(value);
  struct Token {
    const char* letters;
    std::string text;
  };
  // The first match wins, so "yyyy" must stand before "yy". Minutes are "ii" because "mm" is the
  // month.
  const Token tokens[] = {
      {"yyyy", std::to_string(fields.year)}, {"yy", TwoDigits(fields.year % 100)},
      {"mm", TwoDigits(fields.month)},       {"dd", TwoDigits(fields.day)},
      {"hh", TwoDigits(fields.hour)},        {"ii", TwoDigits(fields.minute)},
      {"ss", TwoDigits(fields.second)},
  };
  std::string text;
  for (size_t at = 0; at < mask.size(); ++at) {
    const Token* match = nullptr;
    if (mask[at] == '%') {
      for (const Token& token : tokens) {
        if (TokenAt(mask, at + 1, token.letters)) {
          match = &token;
          break;
        }
      }
    }
    if (match == nullptr) {
      // A "%" without a known token after it is copied like any other character.
      text += mask[at];
    } else {
      text += match->text;
      // Skips the token's letters; the loop's own step accounts for the "%".
      at += std::char_traits<char>::length(match->letters);
    }
  }
  return text;
}
