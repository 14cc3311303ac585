// Dates and times of the notebook's serial day numbers, written by the
// display fields of a data cell (display types 5, 6 and 7).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qpwhost {

// A day of the proleptic Gregorian calendar.
struct CivilDate {
  int64_t year = 0;
  unsigned month = 1;    // 1-12
  unsigned day = 1;      // 1-31
  unsigned weekday = 0;  // 0 Sunday ... 6 Saturday
};

// The civil date of a Julian day number (2415019 is 30 December 1899).
CivilDate CivilFromJulianDay(int64_t julianDay);

// What a date or time format shows: a day (any of weekday, day, month,
// year), a time of day, or both; neither for a format that names no part.
struct DateTimeParts {
  bool date = false;
  bool time = false;
};
DateTimeParts FormatParts(uint16_t displayType, uint32_t flags, uint16_t precision);

// The text of `value` (days since the day `originDay`, a Julian day number;
// the fraction is the time of day) in the date or time format that `flags`
// and the order codes of `precision` describe. Empty when the fields name no
// date or time part, or when the day falls outside the years 1 to 9999.
std::optional<std::string> DateTimeText(double value, uint16_t displayType, uint32_t flags,
                                        uint16_t precision, uint32_t originDay);

}  // namespace qpwhost
