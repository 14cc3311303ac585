// A non-blank cell as the module hands it to Python: its kind, its type
// (number, date, time, datetime, text), the stored value, the shown text
// and, for dates and times, the ISO 8601 text.
#pragma once

#include <cstdint>
#include <string>

#include "host/model/cells.h"

namespace qpwpy {

struct CellValue {
  uint32_t row = 0;     // 0-based
  uint32_t column = 0;  // 0-based, in the sheet
  qpwhost::CellKind kind = qpwhost::CellKind::kNone;
  qpwhost::CellType type = qpwhost::CellType::kNumber;
  double number = 0;  // integers and floats
  std::string text;   // text cells: the label
  std::string shown;
  std::string iso;  // date and time cells that fall on a day
};

// The value of a non-blank cell of column `column`, row `row` of a sheet
// whose date origin is `dateOrigin` (a Julian day number).
CellValue MakeCellValue(const qpwhost::DocCell &cell, uint32_t row, uint32_t column,
                        uint32_t dateOrigin);

}  // namespace qpwpy
