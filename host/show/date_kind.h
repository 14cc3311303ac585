// Whether a data cell's display fields make its value a date, a time of day
// or both, and that value as ISO 8601 text and as milliseconds: what a data
// front end (the Python module) hands on instead of the shown text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/show/value_format.h"

namespace qpwhost {

enum class DateKind { kNone, kDate, kTime, kDateTime };

// The kind the display fields give: for display types 5, 6 and 7, by the
// parts their order codes and flags show (as DateTimeText writes them).
DateKind DateKindOf(const DataCellFields &cell);

// A date or time value counted in the proleptic Gregorian calendar: a date
// alone is the day its serial falls in; a time is rounded to the
// millisecond, and one that rounds up to midnight moves the day on.
struct DateValue {
  int64_t year = 0;
  unsigned month = 1, day = 1;
  int64_t dayMilliseconds = 0;    // since midnight
  int64_t epochMilliseconds = 0;  // since 1970-01-01T00:00 (for a time alone: dayMilliseconds)
};

// `value` (days since `originDay`, a Julian day number) as that kind; empty
// for kNone and for a value too far from the origin to be a day.
std::optional<DateValue> DateValueOf(double value, DateKind kind, uint32_t originDay);

// ISO 8601: "1995-03-14", "13:45:07" (".250" with milliseconds),
// "1995-03-14T13:45:07"; a year outside 0-9999 with its sign.
std::string IsoText(const DateValue &v, DateKind kind);

}  // namespace qpwhost
