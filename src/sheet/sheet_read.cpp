/*
 * Clears per-notebook reading state, and on each read either ends the section or narrows the
 * columns to the host's range before ReadCells continues from SaveData.
 */
#include "core/routines.h"
#include "sheet/cell_cursor.h"
#include "sheet/end_of_sheet.h"
#include "sheet/sheet_section.h"
#include "sheet/style.h"

namespace qpw {
namespace {

constexpr uint16_t kQuestionColumnRange = 1;

uint16_t ClampColumn(uint32_t column) {
  return static_cast<uint16_t>(column > kLastColumn ? kLastColumn : column);
}

}  // namespace

void ResetSheetReading(FilterState *st) {
  st->indexedSheet = kNoIndexedSheet;
  st->section.sheetHeaderCut = 0;
  st->styleStep = StyleStep{};
  for (StyleFields &fields : st->styleSlots) {
    // A zeroed key lacks kStyleKept, so the slot matches no style and is decoded again.
    fields = StyleFields{};
  }
  ForgetStyleLookups(st);
}

void ReadSheet(FilterState *st) {
  SaveData &save = st->save;
  // A sheet header cut short by the end of the file ends the notebook.
  if (st->section.sheetHeaderCut != 0) {
    CallEmitBreak(QPW_BREAK_LAST_SECTION, st);
    return;
  }
  // Without dimension entries both are 0, so the sheet ends at once.
  if (save.curRow == save.rowEnd) {
    ScanEndOfSheet(st);
    return;
  }
  uint32_t range = 0;
  CallQueryHost(kQuestionColumnRange, &range, st);
  // Low word first, high word last: 0x00050002 gives columns 2 to 5.
  st->hostFirstCol = ClampColumn(range & 0xFFFFu);
  st->hostLastCol = ClampColumn(range >> 16);
  st->emitLastCol = save.lastCol < st->hostLastCol ? save.lastCol : st->hostLastCol;
  if (st->hostFirstCol > st->hostLastCol) {
    CallEmitBreak(QPW_BREAK_LAST_SECTION, st);
    return;
  }
  if (save.curCol < st->hostFirstCol) {
    save.curCol = st->hostFirstCol;
  }
  ReadCells(st);
}

}  // namespace qpw
