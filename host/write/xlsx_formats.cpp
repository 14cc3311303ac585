/*
 * Turns a cell's display type, flags and precision into a number format code, and moves and checks
 * the day numbers that dates are written as. ExcelNumberFormat picks a builder by type: numeric
 * types are assembled from Places, while date and time types go through DateTimeFormat, which
 * joins the parts OrderedDateParts gives in their order. A caller with a date result first passes
 * the value through WorkbookSerial, then asks ShownAsDate, with the format's day field, whether
 * the result can be shown. Nothing is kept between calls.
 */
#include "host/write/xlsx_formats.h"

#include <algorithm>
#include <vector>

#include "host/show/date_format.h"
#include "host/show/value_format.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

constexpr uint32_t kWorkbookOriginDay = 2415019;
// The day number after 31 December 9999, the last day of the 1900 date system.
constexpr double kEndOfWorkbookDays = 2958466;

// "0", or "0." and the places.
std::string Places(uint16_t precision) {
  const unsigned places = std::min<unsigned>(precision, kMaxDecimals);
  return places == 0 ? "0" : "0." + std::string(places, '0');
}

// Fixed places; the comma form groups thousands and writes negatives in
// parentheses, as the notebook shows them.
std::string FixedCode(uint32_t flags, uint16_t precision) {
  if ((flags & QPW_FLAG_COMMA) == 0) {
    return Places(precision);
  }
  // The zero that starts Places completes the grouping pattern: precision 2 gives "#,##" + "0.00",
  // that is "#,##0.00;(#,##0.00)".
  const std::string positive = "#,##" + Places(precision);
  return positive + ";(" + positive + ")";
}

// Negatives are in parentheses with or without the comma flag, unlike in FixedCode: precision 2
// without it gives "$0.00;($0.00)".
std::string CurrencyCode(uint32_t flags, uint16_t precision) {
  const std::string positive =
      "$" + ((flags & QPW_FLAG_COMMA) != 0 ? "#,##" : std::string()) + Places(precision);
  return positive + ";(" + positive + ")";
}

// Writes to *exact only to clear it, so the caller must start with it true.
std::string TimeCode(bool showHour, uint32_t flags, bool fraction, bool *exact) {
  const bool seconds = (flags & QPW_FLAG_SECONDS) != 0;
  // Seconds bring the minutes with them even when the minutes flag is clear, so without an hour
  // the code is "mm:ss".
  const bool minutes = seconds || (flags & QPW_FLAG_MINUTES) != 0;
  // Minutes standing alone would read as the month: the nearest is the hour
  // and its minutes.
  if (!showHour && minutes && !seconds) {
    showHour = true;
    *exact = false;
  }
  std::string code = showHour ? "hh" : "";
  if (minutes) {
    code += (showHour ? ":" : "") + std::string("mm");
  }
  if (seconds) {
    code += fraction ? ":ss.00" : ":ss";
  }
  if ((flags & QPW_FLAG_AMPM) != 0) {
    code += " AM/PM";
  }
  return code;
}

std::string DatePartCode(DatePart part, uint32_t flags) {
  switch (part) {
    case DatePart::kWeekday:
      return (flags & QPW_FLAG_WEEKDAY_LONG) != 0 ? "dddd" : "ddd";
    case DatePart::kMonth:
      return (flags & QPW_FLAG_MONTH_FULL) != 0     ? "mmmm"
             : (flags & QPW_FLAG_MONTH_ABBREV) != 0 ? "mmm"
                                                    : "mm";
    case DatePart::kDay:
      return "dd";
    case DatePart::kYear:
      return (flags & QPW_FLAG_YEAR_SHORT) != 0 && (flags & QPW_FLAG_YEAR_LONG) == 0 ? "yy"
                                                                                     : "yyyy";
    case DatePart::kTime:
      break;
  }
  return {};
}

// The weekday counts as no date part here, so a space and not the date separator sets it off.
bool IsDatePart(DatePart part) {
  return part != DatePart::kWeekday && part != DatePart::kTime;
}

ExcelFormat DateTimeFormat(uint16_t displayType, uint32_t flags, uint16_t precision) {
  const std::vector<DatePart> parts = OrderedDateParts(displayType, flags, precision);
  ExcelFormat format;
  if (parts.empty()) {
    return format;
  }
  format.date = true;
  const bool hasTime = std::find(parts.begin(), parts.end(), DatePart::kTime) != parts.end();
  // A time alone has no day; a time beside another part, or parts without a time, do.
  format.day = !hasTime || parts.size() > 1;
  const bool fraction =
      hasTime && (flags & QPW_FLAG_SECONDS) != 0 && (flags & QPW_FLAG_DECIMAL_POINT) != 0;
  // The decimal point flag has two uses: hundredths when a time shows seconds, otherwise a dot
  // between the date parts.
  const bool dot = (flags & QPW_FLAG_DECIMAL_POINT) != 0 && !fraction;
  const char *separator = dot                                    ? "."
                          : (flags & QPW_FLAG_MONTH_FULL) != 0   ? " "
                          : (flags & QPW_FLAG_MONTH_ABBREV) != 0 ? "-"
                                                                 : "/";
  const bool showHour = precision / QPW_ORDER_HOUR != 0 || displayType == QPW_DISPLAY_TIME;
  // The default "General" must go before the parts are appended.
  format.code.clear();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) {
      // Weekday, day, abbreviated month and long year in that order give "ddd dd-mmm-yyyy": a
      // space after the weekday, the separator between the others.
      format.code += IsDatePart(parts[i - 1]) && IsDatePart(parts[i]) ? separator : " ";
    }
    format.code += parts[i] == DatePart::kTime ? TimeCode(showHour, flags, fraction, &format.exact)
                                               : DatePartCode(parts[i], flags);
  }
  return format;
}

}  // namespace

ExcelFormat ExcelNumberFormat(uint16_t displayType, uint32_t flags, uint16_t precision) {
  ExcelFormat format;
  switch (displayType) {
    case QPW_DISPLAY_CURRENCY:
      format.code = CurrencyCode(flags, precision);
      break;
    case QPW_DISPLAY_PERCENT:
      format.code = ((flags & QPW_FLAG_COMMA) != 0 ? "#,##" : "") + Places(precision) + "%";
      break;
    case QPW_DISPLAY_SCIENTIFIC:
      format.code = Places(precision) + "E+00";
      break;
    case QPW_DISPLAY_CUSTOM_DATE_TIME:
    case QPW_DISPLAY_DATE:
    case QPW_DISPLAY_TIME:
      return DateTimeFormat(displayType, flags, precision);
    case QPW_DISPLAY_GENERAL:
      // A custom numeric format without a marker keeps its places and commas.
      if (flags != 0 || precision != 0) {
        format.code = FixedCode(flags, precision);
      }
      break;
    case QPW_DISPLAY_FIXED:
      format.code = FixedCode(flags, precision);
      break;
    default:
      break;
  }
  return format;
}

double WorkbookSerial(double serial, uint32_t originDay) {
  // The origin becomes a double before the subtraction, so one earlier than the workbook's gives a
  // negative shift instead of wrapping round. With origin 2415020, serial 10 becomes 11.
  return serial + (static_cast<double>(originDay) - kWorkbookOriginDay);
}

bool ShownAsDate(double serial, bool day) {
  // The end is exclusive so that times within the last day still pass: 2958465.75 is shown,
  // 2958466 is not.
  return serial >= (day ? 1.0 : 0.0) && serial < kEndOfWorkbookDays;
}

}  // namespace qpwhost
