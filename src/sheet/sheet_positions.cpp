#include "sheet/sheet_positions.h"

#include "input/local_file.h"
#include "sheet/column_index.h"
#include "sheet/end_of_sheet.h"
#include "sheet/sheet_section.h"
#include "sheet/sheet_setup.h"

namespace qpw {

void RebuildSheetPositions(FilterState *st) {
  const SaveData saved = st->save;
  if (st->firstSheetPos == 0) {
    return;
  }
  uint32_t sheetBegin = st->firstSheetPos;
  for (;;) {
    LocalSeek(st->file, static_cast<int32_t>(sheetBegin), kSeekSet);
    // Every sheet's cells lie after those of the sheet before it: reaching
    // the restored sheet's cells ends the walk.
    if (FindSheetCells(st) != 0 || st->save.sheetCellsPos >= saved.sheetCellsPos) {
      break;
    }
    st->save.sheetEndPos = ScanColumnIndex(IndexSkip::kSeek, st);
    if (!FindNextSheet(st)) {
      break;
    }
    // A position that does not move on ends the walk whatever the seeks did.
    const uint32_t next = LocalTell(st->file);
    if (next <= sheetBegin) {
      break;
    }
    sheetBegin = next;
  }
  // The walk took the column index over: no sheet's index is built now.
  for (uint32_t &pos : st->colFirstPos) {
    pos = 0;
  }
  st->indexedSheet = kNoIndexedSheet;
  st->save = saved;
}

}  // namespace qpw
