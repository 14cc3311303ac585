#include "python/src/cell_values.h"

#include <cmath>

#include "host/show/date_format.h"
#include "host/show/raw_value.h"

namespace qpwpy {

namespace {

constexpr int64_t kJulianDayOf1970 = 2440588;
constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from the origin that IsoText counts in milliseconds.
constexpr double kMaxDays = 1.0e11;
// Milliseconds from 1970 that datetime64[ns] holds (its 292 years either way),
// keeping its smallest value free for NaT.
constexpr int64_t kMaxMilliseconds = 9223372036853;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The instant of a date or time cell counted as IsoText counts it: a date
// alone is the day its serial falls in, a time is rounded to the
// millisecond (one that rounds up to midnight moves the day on).
void SetInstant(double value, uint32_t originDay, CellValue *v) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxDays) {
    return;
  }
  const int64_t ticks = v->type == qpwhost::CellType::kDate
                            ? static_cast<int64_t>(std::floor(value)) * kMillisecondsPerDay
                            : std::llround(value * static_cast<double>(kMillisecondsPerDay));
  const int64_t day = FloorDiv(ticks, kMillisecondsPerDay);
  const int64_t inDay = ticks - day * kMillisecondsPerDay;
  const int64_t julianDay = static_cast<int64_t>(originDay) + day;
  const int64_t year = qpwhost::CivilFromJulianDay(julianDay).year;
  const int64_t milliseconds = v->type == qpwhost::CellType::kTime
                                   ? inDay
                                   : (julianDay - kJulianDayOf1970) * kMillisecondsPerDay + inDay;
  v->pythonDate = year >= 1 && year <= 9999;
  v->hasNanoseconds = milliseconds >= -kMaxMilliseconds && milliseconds <= kMaxMilliseconds;
  v->nanoseconds = v->hasNanoseconds ? milliseconds * 1000000 : 0;
}

}  // namespace

CellValue MakeCellValue(const qpwhost::DocCell &cell, uint32_t row, uint32_t column,
                        uint32_t dateOrigin) {
  CellValue v;
  v.row = row;
  v.column = column;
  v.kind = cell.kind;
  v.type = qpwhost::TypeOf(cell);
  v.shown = cell.shown;
  if (cell.kind == qpwhost::CellKind::kText) {
    v.text = cell.text;
    return v;
  }
  v.number =
      cell.kind == qpwhost::CellKind::kInteger ? cell.fields.intValue : cell.fields.floatValue;
  if (auto iso = qpwhost::IsoText(v.number, v.type, dateOrigin)) {
    v.iso = std::move(*iso);
    SetInstant(v.number, dateOrigin, &v);
  }
  return v;
}

}  // namespace qpwpy
