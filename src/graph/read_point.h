// The point reader: the next cell record of a data sheet as a graph point.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// What ReadPoint found.
enum : uint16_t {
  kPointNumber = 0,  // integer, float, or formula cell with a numeric result
  kPointEnd = 1,     // not a cell record (sheet-end record, end of the file): no more cells
  kPointEmpty = 2,   // blank cell, or formula cell with a text result; values 0
  kPointLabel = 3,   // label cell; its text (at most 17 characters) in textBuf, values 0
};

// Reads the record at the current position and leaves the reader at the start
// of the next record (after a formula's formula-string record when it has one).
// Sets valueInt (the value truncated toward zero) and valueScaled (the value x
// 10^scaleExp); for a record that is not a cell the out values mean nothing.
uint16_t ReadPoint(uint16_t *row, uint16_t *column, uint16_t *sheet, FilterState *st);

}  // namespace qpw
