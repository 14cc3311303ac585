// The cell cursor: delivers a sheet's column-major cell records row by row,
// through one cursor per column.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Delivers cells from (curRow, curCol) on, one cell step each: the cell, the
// move to the next position (wrapping from emitLastCol to hostFirstCol on the
// next row) and a kind-4 break. Ends when the host answers a break with
// non-zero, or when the sheet ended and the end-of-sheet scan has sent the
// section's break after a cell break answered 0.
void ReadCells(FilterState *st);

}  // namespace qpw
