/*
 * Reads a data cell's number as a date, a time of day or both and writes it as ISO 8601 text. The
 * kind found from the display fields steers both later steps: DateValueOf counts the number in
 * milliseconds and splits it into a calendar day and a time within it, and IsoText prints the
 * parts the kind asks for. Both need the same kind, because a value made for kDate keeps no time
 * and would print T00:00:00 as kDateTime.
 */
#include "host/show/date_kind.h"

#include <cmath>
#include <cstdio>

#include "host/show/date_format.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

constexpr int64_t kJulianDayOf1970 = 2440588;
constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from the origin that can still be counted in milliseconds.
constexpr double kMaxDays = 1.0e11;

// Rounds down where plain division rounds towards zero, so times before the origin still count
// forward from midnight: -0.25 days is -21600000 ms, which gives day -1 and 64800000 ms, or 18:00.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DateKind DateKindOf(const DataCellFields &cell) {
  if (cell.displayType != QPW_DISPLAY_CUSTOM_DATE_TIME && cell.displayType != QPW_DISPLAY_DATE &&
      cell.displayType != QPW_DISPLAY_TIME) {
    return DateKind::kNone;
  }
  // Order codes: weekday, month, day and year positions in 3-bit fields, the
  // hour's from bit 12; a time format without an hour code shows its time.
  const unsigned p = cell.precision;
  const bool date =
      p % 8u != 0 || (p / 8u) % 8u != 0 || (p / 64u) % 8u != 0 || (p / 512u) % 8u != 0;
  const bool time = p / 4096u != 0 || cell.displayType == QPW_DISPLAY_TIME ||
                    (cell.flags & (QPW_FLAG_MINUTES | QPW_FLAG_SECONDS)) != 0;
  return date && time ? DateKind::kDateTime
         : date       ? DateKind::kDate
         : time       ? DateKind::kTime
                      : DateKind::kNone;
}

std::optional<DateValue> DateValueOf(double value, DateKind kind, uint32_t originDay) {
  // At the limit the count is 1e11 * 86400000 = 8.64e18, just under the int64_t maximum of about
  // 9.22e18.
  if (kind == DateKind::kNone || !std::isfinite(value) || std::fabs(value) > kMaxDays) {
    return std::nullopt;
  }
  // A date is floored before scaling, since rounding would carry 0.9999999999 into the next day.
  const int64_t ticks = kind == DateKind::kDate
                            ? static_cast<int64_t>(std::floor(value)) * kMillisecondsPerDay
                            : std::llround(value * static_cast<double>(kMillisecondsPerDay));
  const int64_t day = FloorDiv(ticks, kMillisecondsPerDay);
  DateValue v;
  v.dayMilliseconds = ticks - day * kMillisecondsPerDay;
  const int64_t julianDay = static_cast<int64_t>(originDay) + day;
  const CivilDate date = CivilFromJulianDay(julianDay);
  v.year = date.year;
  v.month = date.month;
  v.day = date.day;
  v.epochMilliseconds =
      kind == DateKind::kTime
          ? v.dayMilliseconds
          : (julianDay - kJulianDayOf1970) * kMillisecondsPerDay + v.dayMilliseconds;
  return v;
}

std::string IsoText(const DateValue &v, DateKind kind) {
  char buf[64];
  std::string text;
  if (kind != DateKind::kTime) {
    // Year 10000 prints as +10000 and year -44 as -0044.
    const bool plain = v.year >= 0 && v.year <= 9999;
    const long long year = static_cast<long long>(v.year < 0 ? -v.year : v.year);
    std::snprintf(buf, sizeof buf, "%s%04lld-%02u-%02u",
                  plain        ? ""
                  : v.year < 0 ? "-"
                               : "+",
                  year, v.month, v.day);
    text = buf;
  }
  if (kind == DateKind::kDate) {
    return text;
  }
  const long long ms = static_cast<long long>(v.dayMilliseconds);
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", kind == DateKind::kDateTime ? "T" : "",
                ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
  text += buf;
  if (ms % 1000 != 0) {
    std::snprintf(buf, sizeof buf, ".%03lld", ms % 1000);
    text += buf;
  }
  return text;
}

}  // namespace qpwhost
