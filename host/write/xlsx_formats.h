// The number format codes of a workbook for the display fields of a data
// cell, and the day numbers its dates are written in.
#pragma once

#include <cstdint>
#include <string>

namespace qpwhost {

struct ExcelFormat {
  std::string code = "General";  // the number format code
  bool date = false;             // a date or time format: the value is a day number
  bool day = false;              // of those, one that shows a day (not a time alone)
  bool exact = true;             // false: the nearest code, which shows the value otherwise
};

// The code that shows a value the way the display fields do (show/value_format
// and show/date_format): places, separators and negatives of each numeric
// type, date and time parts in their order and spelling.
ExcelFormat ExcelNumberFormat(uint16_t displayType, uint32_t flags, uint16_t precision);

// The workbook's day numbers count from 30 December 1899 (Julian day
// 2415019), 29 February 1900 included as the notebook's are: a serial of a
// notebook whose origin is `originDay` moves by the difference.
double WorkbookSerial(double serial, uint32_t originDay);

// Whether a workbook's date or time format shows `serial` (a workbook day
// number): the 1900 date system holds 0 (a time alone) or 1 (a day) up to
// the end of 31 December 9999.
bool ShownAsDate(double serial, bool day);

}  // namespace qpwhost
