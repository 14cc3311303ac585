// The cell cursor: delivers a sheet's column-major cell records row by row,
// through one cursor per column.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Positions the reader on the cell record of (curRow, curCol), at body offset
// 4, with its type and length in recType/recLen, and moves the column's cursor
// past it. 0 when found, -1 when the column has no cell in that row.
int16_t SearchCell(FilterState *st);

// Delivers the cell at (curRow, curCol), moves to the next position (wrapping
// from emitLastCol to hostFirstCol on the next row) and sends a kind-4 break.
// When the sheet ended and the host answered 0, the end-of-sheet scan sends
// the section's break. Returns true when the current read ends: the host
// answered non-zero or the section's break has been sent.
bool StepCell(FilterState *st);

}  // namespace qpw
