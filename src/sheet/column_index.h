// The column index of the current sheet: the first cell record of every
// column, from which the cell cursor finds a column's cells.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Forgets the index and the column cursors of columns 0 to lastCol.
void ClearColumnIndex(FilterState *st);

// How the index scan moves over what it does not read of a record: the sheet
// set-up seeks, the rebuild for a restored position reads the bytes.
enum class IndexSkip { kSeek, kByteReads };

// Reads the sheet's cell records from sheetCellsPos and records in colFirstPos
// the first record of each column, up to the sheet-end record, the next sheet,
// the end of the file or a cell beyond lastCol. Returns the position of the
// record header it stopped on.
uint32_t ScanColumnIndex(IndexSkip skip, FilterState *st);

}  // namespace qpw
