// Number texts shown on graphs (category and legend labels, tick labels, pie
// labels) and the filling of label tables from sheet cells. Every text is
// plain NUL-terminated 8-bit text.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Room a caller gives any of the texts below (the longest scaled-number text
// is 19 characters and a NUL).
constexpr int kNumberTextSize = 24;

// 10^n as 1.0 multiplied n times by 10.0 (n > 0) or -n times by 0.1 (n < 0).
// The repeated multiplication fixes the last bits of the result.
double PowerOfTen(int32_t n);

// How far either way the searches for a scale exponent go.
constexpr int32_t kExponentBound = 1000000000;

// A double truncated toward zero to an i32: 0 for a value that is not finite,
// the nearest end of the i32 range for a finite value beyond it.
int32_t TruncateToInt32(double x);

// The decimal digits of v, with "-" before a negative value, and a NUL; the
// length without the NUL. 0 gives "0".
uint16_t IntegerText(int32_t v, char *out);

// The date of day serial `serial` (1 = 1 January 1900; 1900 counts as a leap
// year) as mm/dd/yy and the length 8, or 65535 with `out` untouched when the
// serial gives no month (every serial below 1 among them).
uint16_t DateText(int32_t serial, char *out);

// v written by the display type of the current data cell record: currency
// "$v", percent "v*100%", date DateText(v), anything else IntegerText(v).
uint16_t ValueText(int32_t v, char *out, FilterState *st);

// The text of v x 10^-scale in a short scientific form: a leading digit, ".",
// at most three further digits (cut, not rounded) and "e<exponent>" unless the
// exponent is 0. With scale 0 it is IntegerText(v). 12345 with scale 2 gives
// "1.234e2"; 10 with scale 1 gives "1.00".
uint16_t ScaledNumberText(int32_t v, char *out, int32_t scale);

// Fills entries of a label table (`capacity` entries of kLabelSize bytes) from
// the cells of rows firstRow..lastRow and columns firstCol..lastCol, read from
// the cells of sheet `sheet` (its position in sheetPos). The range is numbered
// down each column, column after column; cells beyond the table land in its
// last entry. The file position is the same before and after the call.
void FillLabelTexts(uint16_t firstRow, uint8_t firstCol, uint16_t lastRow, uint8_t lastCol,
                    uint8_t sheet, uint16_t capacity, char (*table)[kLabelSize], FilterState *st);

// The characters a label table entry holds before its NUL.
constexpr int32_t kLabelChars = kLabelSize - 1;

// The length of a label table entry: its bytes before the NUL, at most the
// kLabelSize bytes of the entry.
int16_t LabelLength(const char *label);

}  // namespace qpw
