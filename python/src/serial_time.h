// Dates and times of the notebook's serial day numbers (days from a sheet's
// date origin, the fraction the time of day) as Python and numpy keep them,
// to the millisecond.
#pragma once

#include <cstdint>

namespace qpwpy {

// The fields of a datetime.datetime.
struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

// Nanoseconds since 1970-01-01T00:00 of `value` counted from `originDay` (a
// Julian day number), or with `timeOfDay` since its day's midnight; false
// outside what datetime64[ns] holds.
bool SerialNanoseconds(double value, uint32_t originDay, bool timeOfDay, int64_t *nanoseconds);

// The datetime of `value`; false outside the years 1 to 9999.
bool SerialCivilTime(double value, uint32_t originDay, CivilTime *time);

}  // namespace qpwpy
