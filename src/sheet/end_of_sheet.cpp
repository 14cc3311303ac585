/*
 * Walks record headers from sheetEndPos to learn what follows a sheet's cells, then sends the host
 * one break and returns its answer.
 */
#include "sheet/end_of_sheet.h"

#include "core/routines.h"
#include "input/local_file.h"
#include "notebook/record_types.h"

namespace qpw {

bool FindNextSheet(FilterState *st) {
  LocalFile *file = st->file;
  LocalSeek(file, static_cast<int32_t>(st->save.sheetEndPos), kSeekSet);
  for (;;) {
    st->recType = LocalGetWord(file);
    st->recLen = LocalGetWord(file);
    if (st->recType == kRecSheetBegin) {
      LocalSeek(file, -static_cast<int32_t>(kRecordHeaderSize), kSeekCurrent);
      return true;
    }
    if (st->recType == kRecEof || IsTrailerRecord(st->recType)) {
      return false;
    }
    // The header is already consumed, so even a zero-length record moves the scan forward.
    LocalSeek(file, st->recLen, kSeekCurrent);
  }
}

int32_t ScanEndOfSheet(FilterState *st) {
  if (FindNextSheet(st)) {
    return CallEmitBreak(QPW_BREAK_SECTION, st);
  }
  // With graphCount 2, graphIndex 1 still leaves a graph; 2 falls through to the last-section
  // break.
  if (st->save.graphCount > st->save.graphIndex) {
    st->section.sectionType = QPW_SECTION_GRAPH;
    return CallEmitBreak(QPW_BREAK_SECTION, st);
  }
  return CallEmitBreak(QPW_BREAK_LAST_SECTION, st);
}

}  // namespace qpw
