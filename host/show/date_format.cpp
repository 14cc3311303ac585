/*
 * Writes a day number, whole days plus a fraction for the time, as date and time text. PlaceParts
 * decodes which parts a format shows and in what order; FormatParts reports just whether a date or
 * a time is among them. DateTimeText splits the value into a day and a time, turns the day into a
 * calendar date with CivilFromJulianDay, and joins the texts of the parts with separators chosen
 * from the flags.
 */
#include "host/show/date_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "qpwfilter.h"

namespace qpwhost {

namespace {

constexpr int64_t kJulianDayOf1970 = 2440588;
// Values beyond this many days from the origin cannot be a day of the years
// 1 to 9999; they are refused before any integer conversion.
constexpr double kMaxDays = 1.0e7;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kHundredthsPerDay = 8640000;

const std::array<const char *, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
const std::array<const char *, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

enum class Part { kWeekday, kMonth, kDay, kYear, kTime };

struct PlacedPart {
  unsigned position;
  Part part;
};

// C++ division cuts toward zero, so a negative quotient with a remainder is moved down by one:
// FloorDiv(-1, 86400) is -1, the day before, and not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string TwoDigits(int64_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(n));
  return buf;
}

// The parts the order codes name, by position (a part at position p adds
// p x its unit: weekday 1, month 8, day 64, year 512, hour 4096). Position 0
// means the part is absent. Equal positions keep the order listed above.
std::vector<PlacedPart> PlaceParts(uint16_t displayType, uint32_t flags, uint16_t precision) {
  std::vector<PlacedPart> parts;
  auto add = [&parts](unsigned position, Part part) {
    if (position != 0) {
      parts.push_back({position, part});
    }
  };
  // Each code is one octal digit. Precision 1672 is 8 + 2 x 64 + 3 x 512: month first, day second,
  // year third, with no weekday and no hour.
  add(precision % 8u, Part::kWeekday);
  add((precision / 8u) % 8u, Part::kMonth);
  add((precision / 64u) % 8u, Part::kDay);
  add((precision / 512u) % 8u, Part::kYear);
  unsigned hour = precision / 4096u;
  bool timeFlags = (flags & (QPW_FLAG_MINUTES | QPW_FLAG_SECONDS)) != 0;
  if (hour != 0) {
    add(hour, Part::kTime);
  } else if (displayType == QPW_DISPLAY_TIME || timeFlags) {
    // A time format without an hour code still shows its time, after any date part.
    add(displayType == QPW_DISPLAY_TIME ? 1u : 8u, Part::kTime);
  }
  // The sort must be stable, or parts with equal positions could change places.
  std::stable_sort(parts.begin(), parts.end(), [](const PlacedPart &a, const PlacedPart &b) {
    return a.position < b.position;
  });
  return parts;
}

struct TimeOfDay {
  int64_t hour, minute, second, hundredths;
};

std::string TimeText(const TimeOfDay &t, bool showHour, uint32_t flags, bool fraction) {
  bool seconds = (flags & QPW_FLAG_SECONDS) != 0;
  // Seconds bring the minutes with them, so the text never jumps from hours to seconds.
  bool minutes = seconds || (flags & QPW_FLAG_MINUTES) != 0;
  bool ampm = (flags & QPW_FLAG_AMPM) != 0;
  std::string text;
  if (showHour) {
    int64_t h = t.hour;
    if (ampm) {
      // Hours 0 and 12 both show as 12, and 13 shows as 01. The AM or PM below is taken from the
      // unchanged 24-hour value.
      h = (h % 12 == 0) ? 12 : h % 12;
    }
    text += TwoDigits(h);
  }
  if (minutes) {
    text += (showHour ? ":" : "") + TwoDigits(t.minute);
  }
  if (seconds) {
    text += ":" + TwoDigits(t.second);
    if (fraction) {
      text += "." + TwoDigits(t.hundredths);
    }
  }
  if (ampm) {
    text += t.hour < 12 ? " AM" : " PM";
  }
  return text;
}

std::string DatePartText(Part part, const CivilDate &date, uint32_t flags) {
  switch (part) {
    case Part::kWeekday: {
      std::string name = kWeekdayNames[date.weekday];
      return (flags & QPW_FLAG_WEEKDAY_LONG) != 0 ? name : name.substr(0, 3);
    }
    case Part::kMonth: {
      std::string name = kMonthNames[date.month - 1];
      // The full name wins when both month flags are set; with neither, the month is a two-digit
      // number.
      if ((flags & QPW_FLAG_MONTH_FULL) != 0) {
        return name;
      }
      if ((flags & QPW_FLAG_MONTH_ABBREV) != 0) {
        return name.substr(0, 3);
      }
      return TwoDigits(date.month);
    }
    case Part::kDay:
      return TwoDigits(date.day);
    case Part::kYear: {
      // The long-year flag overrides the short one, and with neither the year has four digits:
      // 1997 gives 97 or 1997.
      bool shortYear = (flags & QPW_FLAG_YEAR_SHORT) != 0 && (flags & QPW_FLAG_YEAR_LONG) == 0;
      if (shortYear) {
        return TwoDigits(date.year % 100);
      }
      char buf[24];
      std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(date.year));
      return buf;
    }
    case Part::kTime:
      break;
  }
  return {};
}

// A weekday does not count here, so it is set off by a space and not by the date separator, as in
// "Mon 03/04".
bool IsDatePart(Part part) {
  return part != Part::kWeekday && part != Part::kTime;
}

}  // namespace

// Years are counted from March, which puts the leap day at the end of the year. Julian day 2440588
// gives z 719468, era 4, day 135080 of the era, year 369 and day 306 of that year: month 10 from
// March, day 1, so 1 January 1970, weekday 4, a Thursday.
CivilDate CivilFromJulianDay(int64_t julianDay) {
  // Days since 1 March of year 0, split into 400-year eras of 146097 days.
  int64_t z = julianDay - kJulianDayOf1970 + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  // Taking out the leap days first leaves 365 days to each year, so the division gives a year from
  // 0 to 399.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March on, month lengths repeat in runs of five months with 153 days, which lets plain
  // integer arithmetic replace a table.
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  // Julian day 0 was a Monday.
  date.weekday = static_cast<unsigned>(julianDay + 1 - FloorDiv(julianDay + 1, 7) * 7);
  return date;
}

DateTimeParts FormatParts(uint16_t displayType, uint32_t flags, uint16_t precision) {
  DateTimeParts shown;
  // A weekday counts as a date here, unlike in IsDatePart.
  for (const PlacedPart &p : PlaceParts(displayType, flags, precision)) {
    (p.part == Part::kTime ? shown.time : shown.date) = true;
  }
  return shown;
}

std::optional<std::string> DateTimeText(double value, uint16_t displayType, uint32_t flags,
                                        uint16_t precision, uint32_t originDay) {
  std::vector<PlacedPart> parts = PlaceParts(displayType, flags, precision);
  // The range test comes before the casts below, since converting a NaN or an oversized double to
  // an integer is undefined. Within it, even hundredths stay below 8.64e13 and fit an int64_t.
  if (parts.empty() || !std::isfinite(value) || std::fabs(value) > kMaxDays) {
    return std::nullopt;
  }
  bool hasTime = std::any_of(parts.begin(), parts.end(),
                             [](const PlacedPart &p) { return p.part == Part::kTime; });
  // The decimal point flag has two uses: with seconds shown it adds hundredths, otherwise it makes
  // the dot the date separator.
  bool fraction =
      hasTime && (flags & QPW_FLAG_SECONDS) != 0 && (flags & QPW_FLAG_DECIMAL_POINT) != 0;
  // Floor and not truncation: -0.25 lies in day -1. This day stands when no time is shown;
  // otherwise the rounded one replaces it.
  int64_t day = static_cast<int64_t>(std::floor(value));
  TimeOfDay time{0, 0, 0, 0};
  if (hasTime) {
    // Rounded to the unit shown; a time that rounds up to midnight moves the day on.
    int64_t perDay = fraction ? kHundredthsPerDay : kSecondsPerDay;
    // A value of 1.5 gives 129600 seconds, so day 1 at 12:00:00. A value of 0.999999 rounds to
    // 86400 and becomes day 1 at 00:00:00.
    int64_t ticks = std::llround(value * static_cast<double>(perDay));
    day = FloorDiv(ticks, perDay);
    int64_t inDay = ticks - day * perDay;
    int64_t seconds = fraction ? inDay / 100 : inDay;
    time = {seconds / 3600, seconds / 60 % 60, seconds % 60, fraction ? inDay % 100 : 0};
  }
  // originDay is the Julian day that value 0 stands for.
  CivilDate date = CivilFromJulianDay(static_cast<int64_t>(originDay) + day);
  // Applies to a format that shows a time alone as well, so such a value can also yield no text.
  if (date.year < 1 || date.year > 9999) {
    return std::nullopt;
  }
  bool dot = (flags & QPW_FLAG_DECIMAL_POINT) != 0 && !fraction;
  const char *dateSeparator = dot                                    ? "."
                              : (flags & QPW_FLAG_MONTH_FULL) != 0   ? " "
                              : (flags & QPW_FLAG_MONTH_ABBREV) != 0 ? "-"
                                                                     : "/";
  // False when the time comes from the minute or second flags alone; TimeText then starts with the
  // minutes.
  bool showHour = precision / 4096u != 0 || displayType == QPW_DISPLAY_TIME;
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) {
      // The date separator goes between two neighbouring date parts; next to a weekday or a time
      // stands a space.
      bool bothDate = IsDatePart(parts[i - 1].part) && IsDatePart(parts[i].part);
      text += bothDate ? dateSeparator : " ";
    }
    text += parts[i].part == Part::kTime ? TimeText(time, showHour, flags, fraction)
                                         : DatePartText(parts[i].part, date, flags);
  }
  return text;
}

}  // namespace qpwhost
