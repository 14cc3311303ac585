#include "sheet/sheet_setup.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "input/record_skip.h"
#include "notebook/record_types.h"
#include "sheet/column_index.h"
#include "sheet/sheet_section.h"

namespace qpw {
namespace {

constexpr uint16_t kNoColumn = 65535;
constexpr int32_t kDefaultColumnWidth = 9;  // characters, without a default-width record
constexpr uint16_t kColumnWidthMask = 16383;
constexpr int kSheetNameMax = 19;
constexpr char kSheetNamePrefix[] = "Sheet ";
constexpr uint16_t kDimensionsEntrySize = 6;

// A long record's true length is its length field plus a multiple of 65536:
// each probe moves on by that much, less the probe word itself.
constexpr int32_t kLongRecordProbeStep = 65534;

// The column-width record reread by ColumnWidth: its header, column and width.
constexpr int32_t kColumnWidthReread = 6;

// A width in the notebook's units (144 a character) as characters, rounded.
int32_t WidthInCharacters(int32_t width) {
  return (width + 72) / 144;
}

// What the header scan found besides the fields it fills in SaveData.
struct SheetHeader {
  char name[kSheetNameMax + 1];
  int32_t defaultWidth;
  bool widthRecordSeen;
  uint32_t widthRecordPos;      // the first column-width record
  uint16_t pendingWidthColumn;  // the column of the next column-width record
};

void NameFromIndex(uint8_t index, SheetHeader *header) {
  std::memcpy(header->name, kSheetNamePrefix, sizeof kSheetNamePrefix - 1);
  ColumnLetters(index, header->name + sizeof kSheetNamePrefix - 1);
}

// Reads a sheet-name record's name (at most kSheetNameMax bytes, up to a NUL);
// an empty body leaves the name as it was. Returns the bytes read.
uint32_t ReadSheetName(uint16_t length, SheetHeader *header, LocalFile *file) {
  char name[kSheetNameMax + 1];
  uint32_t read = 0;
  uint16_t byte = 1;
  while (read < length && byte != 0 && read < kSheetNameMax) {
    byte = LocalGetByte(file);
    name[read++] = static_cast<char>(byte);
  }
  if (read > 0) {
    name[read] = 0;
    std::memcpy(header->name, name, read + 1);
  }
  return read;
}

// Moves past a long record: its body by the length field, then probes every
// 65536 bytes for the record of type 802 that follows it, and leaves the
// reader on that record when found.
void SkipLongRecord(uint16_t length, LocalFile *file) {
  LocalSeek(file, length, kSeekCurrent);
  uint16_t word = LocalGetWord(file);
  bool moveFailed = false;
  while (word != kRecAfterLong && word != kRecEof) {
    if (LocalSeek(file, kLongRecordProbeStep, kSeekCurrent) != 0) {
      moveFailed = true;
      break;
    }
    word = LocalGetWord(file);
  }
  if (word == kRecAfterLong && !moveFailed) {
    LocalSeek(file, -2, kSeekCurrent);
  }
}

// The used extent: lastCol and rowEnd over every 6-byte entry. A column beyond
// the 256-entry column tables counts as the last column.
void ReadDimensions(uint16_t length, FilterState *st) {
  LocalFile *file = st->file;
  const uint16_t entries = length / kDimensionsEntrySize;
  for (uint16_t i = 0; i < entries; ++i) {
    const uint16_t column = LocalGetWord(file);
    LocalGetWord(file);
    const auto rowEnd = static_cast<uint16_t>(LocalGetWord(file) + 1);
    if (column > st->save.lastCol) {
      st->save.lastCol = column;
    }
    if (rowEnd > st->save.rowEnd) {
      st->save.rowEnd = rowEnd;
    }
  }
  if (st->save.lastCol > kLastColumn) {
    st->save.lastCol = kLastColumn;
  }
  SkipRestOfBody(length, static_cast<uint32_t>(entries) * kDimensionsEntrySize, file);
}

// Reads the sheet's header records up to and including the dimensions record.
// 0, or -1 when the end of the file comes first.
int16_t ScanHeader(SheetHeader *header, FilterState *st) {
  LocalFile *file = st->file;
  for (;;) {
    const uint32_t recordPos = LocalTell(file);
    const uint16_t type = LocalGetWord(file);
    const uint16_t length = LocalGetWord(file);
    uint32_t read = 0;
    switch (type) {
      case kRecEof:
        return -1;
      case kRecDimensions:
        ReadDimensions(length, st);
        return 0;
      case kRecLong:
        SkipLongRecord(length, file);
        continue;
      case kRecSheetBegin:
        st->save.sheetIndex = static_cast<uint8_t>(LocalGetByte(file));
        read = 1;
        NameFromIndex(st->save.sheetIndex, header);
        break;
      case kRecSheetName:
        read = ReadSheetName(length, header, file);
        break;
      case kRecDefaultWidth:
        header->defaultWidth = WidthInCharacters(static_cast<int16_t>(LocalGetWord(file)));
        read = 2;
        break;
      case kRecColumnWidth:
        if (!header->widthRecordSeen) {
          header->widthRecordSeen = true;
          header->widthRecordPos = recordPos;
          header->pendingWidthColumn = LocalGetWord(file);
          read = 2;
        }
        break;
      default:
        break;
    }
    SkipRestOfBody(length, read, file);
  }
}

// Finds the sheet's first cell record and stores its position in
// sheetCellsPos and sheetPos (and knownCellsPos when it is the furthest); a sheet without cells
// (the end of the file, the end-of-file record, the sheet's end or the next sheet comes first) gets
// the end of its header instead. The reader is left at that position.
void FindFirstCell(FilterState *st) {
  LocalFile *file = st->file;
  uint32_t pos = LocalTell(file);
  st->sheetPos[st->save.sheetIndex] = pos;
  for (;;) {
    const uint16_t type = LocalGetWord(file);
    const uint16_t length = LocalGetWord(file);
    if (IsCellRecord(type)) {
      LocalSeek(file, -static_cast<int32_t>(kRecordHeaderSize), kSeekCurrent);
      pos = LocalTell(file);
      st->sheetPos[st->save.sheetIndex] = pos;
      break;
    }
    if (type == kRecEndOfFile || type == kRecEof || type == kRecSheetBegin ||
        type == kRecSheetEnd) {
      LocalSeek(file, static_cast<int32_t>(pos), kSeekSet);
      break;
    }
    LocalSeek(file, length, kSeekCurrent);
  }
  st->save.sheetCellsPos = pos;
  if (pos > st->knownCellsPos) {
    st->knownCellsPos = pos;
  }
}

// The width of column `column` in characters: from the column-width record
// the reader stands on when it is the pending one, else the default.
int32_t ColumnWidth(uint16_t column, SheetHeader *header, LocalFile *file) {
  if (column != header->pendingWidthColumn) {
    return header->defaultWidth;
  }
  const uint16_t type = LocalGetWord(file);
  LocalGetWord(file);  // length: the body is a column and a width
  if (type != kRecColumnWidth) {
    return header->defaultWidth;
  }
  LocalGetWord(file);  // column
  const int32_t width = WidthInCharacters(LocalGetWord(file) & kColumnWidthMask);
  header->pendingWidthColumn = kNoColumn;
  if (LocalGetWord(file) == kRecColumnWidth) {
    LocalGetWord(file);
    header->pendingWidthColumn = LocalGetWord(file);
    LocalSeek(file, -kColumnWidthReread, kSeekCurrent);
  }
  return width;
}

// Sends one column description per column from 0 to lastCol and clears each
// column's index entry and cursor.
void EmitColumns(SheetHeader *header, FilterState *st) {
  LocalFile *file = st->file;
  if (header->widthRecordSeen) {
    LocalSeek(file, static_cast<int32_t>(header->widthRecordPos), kSeekSet);
  }
  for (uint32_t c = 0; c <= st->save.lastCol; ++c) {
    const auto column = static_cast<uint16_t>(c);
    uint8_t info[QPW_COLUMN_INFO_SIZE] = {};
    PutU16(info, QPW_COLUMN_SIZE_FIELD, QPW_COLUMN_INFO_SIZE);
    PutU32(info, QPW_COLUMN_WIDTH, static_cast<uint32_t>(ColumnWidth(column, header, file)));
    ColumnLetters(static_cast<int16_t>(column), reinterpret_cast<char *>(info + QPW_COLUMN_NAME));
    CallEmitColumn(info, st);
    st->colFirstPos[c] = 0;
    st->colCursor[c].pos = 0;
  }
}

// Starts the sheet's extent afresh and reads its header records. 0, or -1
// when the end of the file comes before the dimensions record.
int16_t ReadSheetHeader(SheetHeader *header, FilterState *st) {
  SaveData &save = st->save;
  save.curRow = 0;
  save.curCol = 0;
  save.lastCol = 0;
  save.rowEnd = 0;
  header->defaultWidth = kDefaultColumnWidth;
  header->pendingWidthColumn = kNoColumn;
  return ScanHeader(header, st);
}

}  // namespace

void ColumnLetters(int16_t n, char *dest) {
  char reversed[kColumnLettersSize];
  int length = 0;
  for (int32_t rest = n; rest >= 0; rest = rest / 26 - 1) {
    reversed[length++] = static_cast<char>('A' + rest % 26);
  }
  for (int i = 0; i < length; ++i) {
    dest[i] = reversed[length - 1 - i];
  }
  dest[length] = 0;
}

int16_t SetUpSheet(FilterState *st) {
  SaveData &save = st->save;
  SheetHeader header = {};
  if (ReadSheetHeader(&header, st) != 0) {
    // The next read ends the notebook instead of scanning from a sheet end
    // this section never found.
    st->section.sheetHeaderCut = 1;
    return -1;
  }
  st->section.sheetHeaderCut = 0;
  CallSetSectionName(header.name, st);
  CallBeginColumns(st);
  FindFirstCell(st);
  EmitColumns(&header, st);
  CallEndColumns(st);
  save.sheetEndPos = ScanColumnIndex(IndexSkip::kSeek, st);
  st->indexedSheet = save.sheetIndex;
  st->indexedCellsPos = save.sheetCellsPos;
  LocalSeek(st->file, static_cast<int32_t>(save.sheetCellsPos), kSeekSet);
  return 0;
}

int16_t FindSheetCells(FilterState *st) {
  SheetHeader header = {};
  if (ReadSheetHeader(&header, st) != 0) {
    return -1;
  }
  FindFirstCell(st);
  return 0;
}

}  // namespace qpw
