#include "sheet/column_index.h"

#include "core/byte_order.h"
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

namespace {

// Moves over the rest of a body of `length` bytes of which `read` were read.
void SkipBody(IndexSkip skip, uint16_t length, uint32_t read, LocalFile *file) {
  if (skip == IndexSkip::kByteReads) {
    ReadRestOfBody(length, read, file);
  } else {
    SkipRestOfBody(length, read, file);
  }
}

// Where ScanInBuffer left the scan.
enum class ScanStop { kBufferEnd, kRecord };

// The index scan over the records that stand wholly in the buffer, read
// straight from it: as the reads and the skips that stay in the buffer would
// read them, with the reader left as they would leave it. Stops at the record
// that ends the scan (kRecord, its position in *stopPos, the reader after its
// header), or before the first record it cannot take so (kBufferEnd: the
// caller reads on record by record); a skip that leaves the buffer is made by
// the reader, and the scan stops after it.
ScanStop ScanInBuffer(IndexSkip skip, uint16_t *lastSeen, uint32_t *stopPos, FilterState *st) {
  LocalFile *file = st->file;
  if (file->bytesLeft < 0) {
    return ScanStop::kBufferEnd;
  }
  const uint8_t *bytes = file->page;
  const uint32_t held = file->bytesHeld;
  const uint32_t bufferPos = file->bufferPos;
  // A skip seek must land inside the buffer, a skip by reads may end at its end.
  const uint32_t skipLimit = skip == IndexSkip::kSeek ? held - 1 : held;
  const uint32_t lastCol = st->save.lastCol;
  uint32_t *colFirstPos = st->colFirstPos;
  uint32_t seen = *lastSeen;
  uint32_t at = held - static_cast<uint32_t>(file->bytesLeft);
  ScanStop stop = ScanStop::kBufferEnd;
  // A header and a column byte.
  while (held - at > kRecordHeaderSize) {
    const uint32_t header = GetU32(bytes, at);
    const uint32_t type = header & 0xFFFFu;
    const uint32_t length = header >> 16;
    uint32_t read = 0;
    if (IsCellRecord(static_cast<uint16_t>(type)) && seen <= lastCol) {
      const uint8_t column = bytes[at + kRecordHeaderSize];
      read = 1;
      seen = column;
      if (colFirstPos[column] == 0) {
        colFirstPos[column] = bufferPos + at;
      }
      const uint32_t next = at + kRecordHeaderSize + length;
      // The body's column byte is read; a longer body is skipped, in the
      // buffer when it ends there.
      if (length > read && next <= skipLimit) {
        at = next;
        continue;
      }
    } else if (seen > lastCol || type == kRecSheetEnd || type == kRecEof ||
               type == kRecSheetBegin) {
      *stopPos = bufferPos + at;
      at += kRecordHeaderSize;
      stop = ScanStop::kRecord;
      break;
    }
    if (length <= read) {
      at += kRecordHeaderSize + read;
      continue;
    }
    const uint32_t next = at + kRecordHeaderSize + length;
    if (next > skipLimit) {
      // The skip leaves the buffer: the reader takes it from after the bytes read.
      at += kRecordHeaderSize + read;
      file->bytesLeft = static_cast<int32_t>(held - at);
      file->readPtr = bytes + at;
      *lastSeen = static_cast<uint16_t>(seen);
      SkipBody(skip, static_cast<uint16_t>(length), read, file);
      return ScanStop::kBufferEnd;
    }
    at = next;
  }
  file->bytesLeft = static_cast<int32_t>(held - at);
  file->readPtr = bytes + at;
  *lastSeen = static_cast<uint16_t>(seen);
  return stop;
}

}  // namespace

uint32_t ScanColumnIndex(IndexSkip skip, FilterState *st) {
  LocalFile *file = st->file;
  LocalSeek(file, static_cast<int32_t>(st->save.sheetCellsPos), kSeekSet);
  uint16_t lastSeen = 0;
  for (;;) {
    uint32_t stopPos = 0;
    if (ScanInBuffer(skip, &lastSeen, &stopPos, st) == ScanStop::kRecord) {
      return stopPos;
    }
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
    SkipBody(skip, length, read, file);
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
