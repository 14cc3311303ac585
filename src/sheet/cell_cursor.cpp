#include "sheet/cell_cursor.h"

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

struct CellPlace {
  uint32_t recordPos;
  uint8_t column;
  uint16_t row;
};

// Reads a record header into recType/recLen and the column and row a cell
// record would have.
CellPlace ReadCellPlace(FilterState *st) {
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

// Converts the cell record in hand (the search left the reader at body offset
// 4) and moves past it. Returns true when the record shows the sheet's end.
bool DeliverCellInHand(FilterState *st) {
  uint32_t read = kCellPlaceBytes;
  bool sheetEnded = false;
  if (IsCellRecord(st->recType)) {
    const uint16_t style = StyleNumber(LocalGetWord(st->file));
    read = kCellStartBytes;
    switch (st->recType) {
      case kRecIntegerCell:
        read += EmitIntegerCell(style, st);
        break;
      case kRecFloatCell:
        read += EmitFloatCell(0, style, st);
        break;
      case kRecLabelCell:
        read += EmitLabelCell(style, st);
        break;
      case kRecFormulaCell:
        read += EmitFormulaCell(style, st);
        break;
      default:  // a blank cell: shown empty, its style is not applied
        EmitEmptyCell(st);
        break;
    }
  } else if (st->recType == kRecSheetBegin || st->recType == kRecEof) {
    sheetEnded = true;
  }
  SkipRestOfBody(st->recLen, read, st->file);
  return sheetEnded;
}

}  // namespace

int16_t SearchCell(FilterState *st) {
  const uint16_t c = st->save.curCol;
  const uint16_t row = st->save.curRow;
  ColumnCursor &cursor = st->colCursor[c];
  const uint32_t start = cursor.pos != 0 && row >= cursor.nextRow ? cursor.pos : st->colFirstPos[c];
  LocalSeek(st->file, static_cast<int32_t>(start), kSeekSet);
  CellPlace place = ReadCellPlace(st);
  while (place.column == c && place.row < row && st->recLen > kCellPlaceBytes) {
    LocalSeek(st->file, static_cast<int32_t>(st->recLen - kCellPlaceBytes), kSeekCurrent);
    place = ReadCellPlace(st);
  }
  if (place.column != c || place.row != row) {
    return -1;
  }
  cursor.pos = place.recordPos + kRecordHeaderSize + st->recLen;
  cursor.nextRow = static_cast<uint16_t>(place.row + 1);
  return 0;
}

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

}  // namespace qpw
