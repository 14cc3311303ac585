// The end-of-sheet scan: what follows the current sheet's cells.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Reads on from sheetEndPos, record by record, to the next sheet-begin record
// (the reader is left on it: true) or to the end of the sheet area, a trailer
// record or the end of the file (false).
bool FindNextSheet(FilterState *st);

// Reads on from sheetEndPos to the next sheet (left pending, kind-3 break),
// or to the end of the sheet area (the first graph section pending with a
// kind-3 break when graphs are left, else a kind-2 break). Returns the host's
// answer to that break.
int32_t ScanEndOfSheet(FilterState *st);

}  // namespace qpw
