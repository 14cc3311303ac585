// Sheet set-up: the sheet's header records, its name and column descriptions,
// and the column index of its cells.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Room for ColumnLetters of any i16 (at most four letters) and its NUL.
constexpr int kColumnLettersSize = 5;

// The spreadsheet letters of 0-based index n (0 A, 25 Z, 26 AA, 255 IV) and a
// NUL into dest (kColumnLettersSize bytes); the empty text for a negative n.
void ColumnLetters(int16_t n, char *dest);

// What the set-up of the sheet the reader stands on finds without telling the
// host: the header scan (sheetIndex, lastCol, rowEnd) and the search for the
// first cell record (sheetPos of the sheet, sheetCellsPos). 0, or -1 when the
// end of the file comes before the dimensions record.
int16_t FindSheetCells(FilterState *st);

}  // namespace qpw
