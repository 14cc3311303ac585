/*
 * Gives a cell's stored number as typed data rather than as displayed. DataCellType combines the
 * parts its format shows with the number itself, and RawText passes that type to IsoText, falling
 * back to plain number text when IsoText returns empty. The JSON functions ignore the type and
 * write the bare number. WriteValueAndShown is a shortcut that finds the digits once for both the
 * JSON and the shown text; when it returns false, the caller has to produce both another way.
 */
#include "host/show/raw_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/show/date_format.h"
#include "host/show/decimal_digits.h"
#include "host/show/escape.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// Days from the origin that can still be counted in milliseconds without
// overflow; far beyond any calendar a notebook uses.
constexpr double kMaxIsoDays = 1.0e11;
constexpr int64_t kMillisecondsPerDay = 86400000;

// Rounds down for negative counts too, so the remainder is a time from 0 up to a day: -43200000 ms
// is day -1 with 43200000 ms left, noon of the day before the origin.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string DateIso(const CivilDate &d) {
  char buf[48];
  if (d.year >= 0 && d.year <= 9999) {
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(d.year), d.month,
                  d.day);
  } else {
    std::snprintf(buf, sizeof buf, "%c%04lld-%02u-%02u", d.year < 0 ? '-' : '+',
                  static_cast<long long>(d.year < 0 ? -d.year : d.year), d.month, d.day);
  }
  return buf;
}

// Expects a count within one day, from 0 to 86399999; 49507250 gives 13:45:07.250.
std::string TimeIso(int64_t milliseconds) {
  int64_t seconds = milliseconds / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  std::string text = buf;
  if (milliseconds % 1000 != 0) {
    std::snprintf(buf, sizeof buf, ".%03lld", static_cast<long long>(milliseconds % 1000));
    text += buf;
  }
  return text;
}

// Any kind but an integer reads floatValue, so RawText turns away cells that hold no number before
// calling this.
double CellNumber(const DataCellFields &cell) {
  return cell.kind == QPW_CELL_INTEGER ? cell.intValue : cell.floatValue;
}

}  // namespace

std::string_view CellTypeName(CellType type) {
  switch (type) {
    case CellType::kNumber:
      break;
    case CellType::kDate:
      return "date";
    case CellType::kTime:
      return "time";
    case CellType::kDateTime:
      return "datetime";
    case CellType::kText:
      return "text";
  }
  return "number";
}

CellType DataCellType(const DataCellFields &cell) {
  if (cell.displayType != QPW_DISPLAY_DATE && cell.displayType != QPW_DISPLAY_TIME &&
      cell.displayType != QPW_DISPLAY_CUSTOM_DATE_TIME) {
    return CellType::kNumber;
  }
  DateTimeParts parts = FormatParts(cell.displayType, cell.flags, cell.precision);
  // The value is kept whole: a date whose value has a fraction has a time of
  // day too, and a time whose value is no fraction of a day has a day too.
  const double value = CellNumber(cell);
  // With a format that shows only a date, 34772.5 becomes a datetime, so its noon is not lost in
  // the raw text.
  if (parts.date && !parts.time && value != std::floor(value)) {
    parts.time = true;
  }
  // With a format that shows only a time, 0.5 stays a time but 1.5 and -0.5 become datetimes,
  // since the time alone would hide the day.
  if (parts.time && !parts.date && std::isfinite(value) && (value < 0 || value >= 1)) {
    parts.date = true;
  }
  return parts.date && parts.time ? CellType::kDateTime
         : parts.date             ? CellType::kDate
         : parts.time             ? CellType::kTime
                                  : CellType::kNumber;
}

std::string ShortestNumber(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  return ShortestText(value);
}

std::optional<std::string> IsoText(double value, CellType type, uint32_t originDay) {
  // The limit keeps the millisecond count at or below 8.64e18, within int64_t, and the finite
  // check keeps NaN and infinity away from llround, which has no defined result for them.
  if (type == CellType::kNumber || type == CellType::kText || !std::isfinite(value) ||
      std::fabs(value) > kMaxIsoDays) {
    return std::nullopt;
  }
  // A date alone is the day the serial falls in; a time is rounded to the
  // millisecond, and one that rounds up to midnight moves the day on.
  int64_t ticks = type == CellType::kDate
                      ? static_cast<int64_t>(std::floor(value)) * kMillisecondsPerDay
                      : std::llround(value * static_cast<double>(kMillisecondsPerDay));
  // The day is taken after rounding: as a datetime, 0.9999999999 rounds to 86400000 ms and becomes
  // day 1 at 00:00:00, never 24:00:00. A time alone prints 00:00:00 and drops the day.
  int64_t day = FloorDiv(ticks, kMillisecondsPerDay);
  int64_t inDay = ticks - day * kMillisecondsPerDay;
  if (type == CellType::kTime) {
    return TimeIso(inDay);
  }
  std::string date = DateIso(CivilFromJulianDay(static_cast<int64_t>(originDay) + day));
  return type == CellType::kDate ? date : date + "T" + TimeIso(inDay);
}

std::string RawText(const DataCellFields &cell, uint32_t originDay) {
  if (cell.kind != QPW_CELL_INTEGER && cell.kind != QPW_CELL_FLOAT) {
    return {};
  }
  const double value = CellNumber(cell);
  // Empty for plain numbers and also for dates too far from the origin or not finite, which then
  // go on to the number text below.
  if (auto iso = IsoText(value, DataCellType(cell), originDay)) {
    return *iso;
  }
  if (cell.kind == QPW_CELL_INTEGER) {
    return std::to_string(cell.intValue);
  }
  // Handled here because ShortestNumber spells these values in lower case.
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Inf" : "Inf";
  }
  return ShortestNumber(value);
}

std::string JsonValue(const DataCellFields &cell) {
  if (cell.kind == QPW_CELL_INTEGER) {
    return std::to_string(cell.intValue);
  }
  return cell.kind == QPW_CELL_FLOAT ? JsonDouble(cell.floatValue) : "null";
}

// Each refusal comes before the first write, so on false both pointers and their buffers are as
// the caller left them.
bool WriteValueAndShown(const DataCellFields &cell, char **value, char **shown) {
  if (!IsGeneral(cell)) {
    return false;
  }
  if (cell.kind == QPW_CELL_INTEGER) {
    // Keeps the beginning of the text, because *value moves to its end before the digits are
    // copied to *shown.
    const char *start = *value;
    *value = std::to_chars(*value, *value + kMostDigitsTextBytes, cell.intValue).ptr;
    *shown = std::copy(start, static_cast<const char *>(*value), *shown);
    return true;
  }
  DecimalDigits d;
  // A float zero is refused too, as ShortestDigits takes only magnitudes from the smallest normal
  // double up.
  if (cell.kind != QPW_CELL_FLOAT || !ShortestDigits(cell.floatValue, &d)) {
    return false;
  }
  *value = WriteShortestDigits(cell.floatValue < 0, d, *value);
  *shown = WriteGeneral(cell.floatValue < 0, d, *shown);
  return true;
}

char *WriteJsonValue(const DataCellFields &cell, char *p) {
  if (cell.kind == QPW_CELL_INTEGER) {
    return std::to_chars(p, p + kMostDigitsTextBytes, cell.intValue).ptr;
  }
  if (cell.kind == QPW_CELL_FLOAT && std::isfinite(cell.floatValue)) {
    return WriteShortest(cell.floatValue, p);
  }
  // Reached by NaN, infinities and cells without a number, whose quoted names or null JsonValue
  // supplies. No terminating zero is written, so the caller must use the returned end.
  const std::string text = JsonValue(cell);
  return std::copy(text.begin(), text.end(), p);
}

}  // namespace qpwhost
