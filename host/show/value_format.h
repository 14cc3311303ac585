// The shown text of a data cell: its value written the way its display
// fields (display type, flags, precision) ask for.
#pragma once

#include <cstdint>
#include <string>

#include "host/show/decimal_digits.h"
#include "qpwfilter.h"

namespace qpwhost {

// The fields of one DataCell record, decoded from its wire bytes.
struct DataCellFields {
  uint16_t kind = 9;  // QPW_CELL_INTEGER, QPW_CELL_FLOAT or QPW_CELL_EMPTY
  uint16_t displayType = 0;
  uint32_t flags = 0;
  uint16_t precision = 0;
  uint16_t alignment = 1;
  uint16_t attributes = 0;
  int32_t intValue = 0;   // kind 0
  double floatValue = 0;  // kind 4
};

// Whether the display fields are those of the general form.
inline bool IsGeneral(const DataCellFields &cell) {
  return cell.displayType == QPW_DISPLAY_GENERAL && cell.flags == 0 && cell.precision == 0;
}

// Decodes the QPW_DATA_CELL_SIZE bytes of a DataCell record.
DataCellFields DecodeDataCell(const uint8_t *record);
void DecodeDataCell(const uint8_t *record, DataCellFields *fields);

// Decimal places shown at most; larger precisions are cut to this.
constexpr unsigned kMaxDecimals = 15;

// The text of a number in the general form: integers without a point, other
// values with up to 15 significant digits, very large or small ones as
// scientific ("1.5E+20").
std::string GeneralText(double value);

// Digits in the general form (printf's "%.15g", with "E": fixed from 10^-4 to
// below 10^15), written at p; their end.
char *WriteGeneral(bool negative, const DecimalDigits &d, char *p);

// The text of `value` by the display fields. `originDay` is the Julian day
// number of serial 0, as the notebook's date origin gives it.
std::string FormatValue(double value, uint16_t displayType, uint32_t flags, uint16_t precision,
                        uint32_t originDay);

// The shown text of a data cell: "" for an empty cell (kind 9) or an unknown
// kind, else its value by FormatValue.
std::string ShownText(const DataCellFields &cell, uint32_t originDay);

// The same in *shown, in the storage it has (most shown texts need no more).
void SetShownText(const DataCellFields &cell, uint32_t originDay, std::string *shown);

}  // namespace qpwhost
