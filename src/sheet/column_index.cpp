#include "sheet/column_index.h"

#include "input/local_file.h"
#include "input/record_skip.h"
#include "notebook/record_types.h"
#include "sheet/sheet_positions.h"
#include "sheet/sheet_section.h"

namespace qpw {

void ClearColumnIndex(FilterState *st) {
  for (uint32_t c = 0; c <= st->save.lastCol && c < kMaxColumns; ++c) {
    st->colFirstPos[c] = 0;
    st->colCursor[c].pos = 0;
  }
}

static_assert(kMaxColumns > UINT8_MAX, "a column byte indexes colFirstPos");

uint32_t ScanColumnIndex(IndexSkip skip, FilterState *st) {
  LocalFile *file = st->file;
  LocalSeek(file, static_cast<int32_t>(st->save.sheetCellsPos), kSeekSet);
  uint16_t lastSeen = 0;
  for (;;) {
    const uint32_t recordPos = LocalTell(file);
    const uint16_t type = LocalGetWord(file);
    const uint16_t length = LocalGetWord(file);
    // A sheet without cells of its own stands right before the next sheet:
    // its cells are not this sheet's.
    if (type == kRecSheetEnd || type == kRecEof || type == kRecSheetBegin ||
        lastSeen > st->save.lastCol) {
      return recordPos;
    }
    uint32_t read = 0;
    if (IsCellRecord(type)) {
      const auto column = static_cast<uint8_t>(LocalGetByte(file));
      read = 1;
      lastSeen = column;
      if (st->colFirstPos[column] == 0) {
        st->colFirstPos[column] = recordPos;
      }
    }
    if (skip == IndexSkip::kByteReads) {
      ReadRestOfBody(length, read, file);
    } else {
      SkipRestOfBody(length, read, file);
    }
  }
}

int16_t SeekSheetPosition(FilterState *st) {
  // A position beyond the sheets this block has found (a new block's, or
  // one saved by another): the graphs after it need the cells of the sheets
  // before it.
  if (st->save.sheetCellsPos > st->knownCellsPos) {
    RebuildSheetPositions(st);
  }
  // The index is the restored sheet's when both its index and where its cells
  // begin match: two sheets of a notebook may carry the same index.
  if (st->save.sheetIndex != st->indexedSheet || st->save.sheetCellsPos != st->indexedCellsPos) {
    ClearColumnIndex(st);
    ScanColumnIndex(IndexSkip::kByteReads, st);
    st->indexedSheet = st->save.sheetIndex;
    st->indexedCellsPos = st->save.sheetCellsPos;
  }
  return LocalSeek(st->file, static_cast<int32_t>(st->save.savedPos), kSeekSet);
}

}  // namespace qpw
