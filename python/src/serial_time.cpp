/*
 * Turns serial day numbers into epoch nanoseconds or calendar fields. Both conversions first round
 * to whole milliseconds through Ticks, then split off the day with FloorDiv, so they agree on
 * where a day ends. Each returns false without writing its output when the value is out of range.
 */
#include "python/src/serial_time.h"

#include <cmath>

#include "host/show/date_format.h"

namespace qpwpy {

namespace {

constexpr int64_t kJulianDayOf1970 = 2440588;
constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from the origin taken as a day at all.
constexpr double kMaxDays = 1.0e11;
// Milliseconds from 1970 that datetime64[ns] holds (its 292 years either way),
// keeping its smallest value free for NaT.
constexpr int64_t kMaxMilliseconds = 9223372036853;

// Rounds towards minus infinity, where C++ division truncates: -1 / 86400000 is 0, corrected here
// to -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Milliseconds from serial 0, rounded; false for a value that is no day.
bool Ticks(double value, int64_t *ticks) {
  // The bound keeps the product below within int64_t: 1.0e11 days are 8.64e18 milliseconds.
  if (!std::isfinite(value) || std::fabs(value) > kMaxDays) {
    return false;
  }
  *ticks = std::llround(value * static_cast<double>(kMillisecondsPerDay));
  return true;
}

}  // namespace

bool SerialNanoseconds(double value, uint32_t originDay, bool timeOfDay, int64_t *nanoseconds) {
  int64_t ticks = 0;
  if (!Ticks(value, &ticks)) {
    return false;
  }
  // For -0.25 the ticks are -21600000 and the day is -1, which leaves 64800000 milliseconds, 18:00
  // of the day before.
  const int64_t day = FloorDiv(ticks, kMillisecondsPerDay);
  const int64_t milliseconds =
      timeOfDay
          ? ticks - day * kMillisecondsPerDay
          : (static_cast<int64_t>(originDay) - kJulianDayOf1970) * kMillisecondsPerDay + ticks;
  if (milliseconds < -kMaxMilliseconds || milliseconds > kMaxMilliseconds) {
    return false;
  }
  *nanoseconds = milliseconds * 1000000;
  return true;
}

bool SerialCivilTime(double value, uint32_t originDay, CivilTime *time) {
  int64_t ticks = 0;
  if (!Ticks(value, &ticks)) {
    return false;
  }
  // Rounding came before this split, so 0.9999999999 becomes day 1 at 00:00:00, never a 24th hour.
  const int64_t day = FloorDiv(ticks, kMillisecondsPerDay);
  const qpwhost::CivilDate date =
      qpwhost::CivilFromJulianDay(static_cast<int64_t>(originDay) + day);
  if (date.year < 1 || date.year > 9999) {
    return false;
  }
  int64_t inDay = ticks - day * kMillisecondsPerDay;
  time->year = static_cast<int>(date.year);
  time->month = static_cast<int>(date.month);
  time->day = static_cast<int>(date.day);
  time->hour = static_cast<int>(inDay / 3600000);
  inDay %= 3600000;
  time->minute = static_cast<int>(inDay / 60000);
  inDay %= 60000;
  time->second = static_cast<int>(inDay / 1000);
  time->microsecond = static_cast<int>(inDay % 1000) * 1000;
  return true;
}

}  // namespace qpwpy
