#include "sheet/cell_cursor.h"

#include "core/byte_order.h"
#include "core/cold_path.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "input/record_skip.h"
#include "notebook/record_types.h"
#include "sheet/cell_values.h"
#include "sheet/end_of_sheet.h"

namespace qpw {
namespace {

// Body bytes read by the search (column, sheet, row) and with the style word.
constexpr uint32_t kCellPlaceBytes = 4;
constexpr uint32_t kCellStartBytes = 6;

// A record header with the column, sheet and row a cell record would have.
constexpr uint32_t kHeaderAndPlace = kRecordHeaderSize + kCellPlaceBytes;

struct CellPlace {
  uint32_t recordPos;
  uint8_t column;
  uint16_t row;
};

// ReadCellPlace where the buffer ends within those bytes: read one by one.
QPW_COLD CellPlace ReadCellPlaceByBytes(FilterState *st) {
  LocalFile *file = st->file;
  CellPlace place;
  place.recordPos = LocalTell(file);
  st->recType = LocalGetWord(file);
  st->recLen = LocalGetWord(file);
  place.column = static_cast<uint8_t>(LocalGetByte(file));
  LocalGetByte(file);
  place.row = LocalGetWord(file);
  return place;
}

// The column and row a cell record would have, from the record's header and
// body at `bytes` (the record at `recordPos`); its type and length go to
// recType/recLen.
CellPlace PlaceFrom(const uint8_t *bytes, uint32_t recordPos, FilterState *st) {
  CellPlace place;
  place.recordPos = recordPos;
  st->recType = GetU16(bytes, 0);
  st->recLen = GetU16(bytes, 2);
  place.column = bytes[kRecordHeaderSize];
  place.row = GetU16(bytes, kRecordHeaderSize + 2);
  return place;
}

// Reads a record header into recType/recLen and the column and row a cell
// record would have, in one step where the buffer holds them.
CellPlace ReadCellPlace(FilterState *st) {
  LocalFile *file = st->file;
  const uint8_t *bytes = LocalBytesAhead(file, kHeaderAndPlace);
  if (bytes == nullptr) {
    return ReadCellPlaceByBytes(st);
  }
  const CellPlace place = PlaceFrom(bytes, LocalTell(file), st);
  LocalAdvance(file, kHeaderAndPlace);
  return place;
}

// Positions the reader on the cell record of (curRow, curCol), at body offset
// 4, with its type and length in recType/recLen, and moves the column's cursor
// past it. 0 when found, -1 when the column has no cell in that row.
int16_t SearchCell(FilterState *st) {
  const uint16_t c = st->save.curCol;
  const uint16_t row = st->save.curRow;
  ColumnCursor &cursor = st->colCursor[c];
  const uint32_t start = cursor.pos != 0 && row >= cursor.nextRow ? cursor.pos : st->colFirstPos[c];
  LocalFile *file = st->file;
  // The first record is read where the seek leaves the buffer.
  const uint8_t *bytes = LocalSeekToAhead(file, start, kHeaderAndPlace);
  CellPlace place;
  if (bytes != nullptr) {
    place = PlaceFrom(bytes, start, st);
    LocalAdvance(file, kHeaderAndPlace);
  } else {
    place = ReadCellPlaceByBytes(st);
  }
  // Mostly that record is the cell; the column's records before the row are
  // passed over.
  if (place.column != c || place.row != row) {
    while (place.column == c && place.row < row && st->recLen > kCellPlaceBytes) {
      LocalSeek(file, static_cast<int32_t>(st->recLen - kCellPlaceBytes), kSeekCurrent);
      place = ReadCellPlace(st);
    }
    if (place.column != c || place.row != row) {
      return -1;
    }
  }
  cursor.pos = place.recordPos + kRecordHeaderSize + st->recLen;
  cursor.nextRow = static_cast<uint16_t>(place.row + 1);
  return 0;
}

// Converts the cell record in hand (the search left the reader at body offset
// 4) and moves past it. Returns true when the record shows the sheet's end.
bool DeliverCellInHand(FilterState *st) {
  uint32_t read = kCellPlaceBytes;
  bool sheetEnded = false;
  if (IsCellRecord(st->recType)) {
    read = kCellStartBytes + EmitCellAfterPlace(st->recType, st);
  } else if (st->recType == kRecSheetBegin || st->recType == kRecEof) {
    sheetEnded = true;
  }
  SkipRestOfBody(st->recLen, read, st->file);
  return sheetEnded;
}

// Delivers the cell at (curRow, curCol), moves to the next position (wrapping
// from emitLastCol to hostFirstCol on the next row) and sends a kind-4 break.
// When the sheet ended and the host answered 0, the end-of-sheet scan sends
// the section's break. Returns true when the current read ends: the host
// answered non-zero or the section's break has been sent.
bool StepCell(FilterState *st) {
  SaveData &save = st->save;
  bool sheetEnded = false;
  // curCol is checked against the table too: a restored position is not
  // trusted to index it.
  if (save.curCol > save.lastCol || save.curCol >= kMaxColumns ||
      st->colFirstPos[save.curCol] == 0 || SearchCell(st) != 0) {
    EmitEmptyCell(st);
  } else {
    sheetEnded = DeliverCellInHand(st);
  }
  ++save.curCol;
  if (save.curCol > st->emitLastCol) {
    save.curCol = st->hostFirstCol;
    ++save.curRow;
    if (save.curRow == save.rowEnd) {
      sheetEnded = true;
    }
  }
  const int32_t answer = CallEmitBreak(QPW_BREAK_CELL, st);
  if (sheetEnded && answer == 0) {
    ScanEndOfSheet(st);
    return true;
  }
  return answer != 0;
}

}  // namespace

void ReadCells(FilterState *st) {
  while (!StepCell(st)) {
  }
}

}  // namespace qpw
