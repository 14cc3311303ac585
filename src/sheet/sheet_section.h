// Sheet sections: set-up, chunked reading and repositioning.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// indexedSheet when no column index has been built: no sheet index (0-255) has it.
constexpr uint16_t kNoIndexedSheet = 0xFFFF;

// The last column a sheet section reads.
constexpr uint16_t kLastColumn = kMaxColumns - 1;

// Prepares a freshly opened notebook for sheet reading: no column index is
// built yet (so the first PxStreamSeek builds one), no sheet header has been
// cut short, and the style step is measured and the styles decoded again.
void ResetSheetReading(FilterState *st);

// Sets up the sheet the reader stands on (name, column descriptions, column
// index). 0, or -1 when the end of the file comes before the dimensions record.
int16_t SetUpSheet(FilterState *st);

// The work of PxStreamRead for a sheet section: delivers cells until the host
// answers a cell break with non-zero or the section's break has been sent.
void ReadSheet(FilterState *st);

// The work of PxStreamSeek: restores the position in SaveData, rebuilding the
// column index when it belongs to another sheet (another index, or another
// sheet of the same index), and, when the position lies beyond the sheets
// this block has found, the cell positions of the sheets before it. 0, or -1
// when the seek fails.
int16_t SeekSheetPosition(FilterState *st);

}  // namespace qpw
