#include "core/byte_order.h"
#include "graph/number_text.h"
#include "input/local_file.h"
#include "notebook/record_types.h"
#include "sheet/cell_values.h"
#include "sheet/style.h"

namespace qpw {
namespace {

// Copies text bytes into `entry` up to a NUL, 15 characters or `room` bytes,
// whichever comes first, and ends it with a NUL; the bytes read.
int32_t CopyText(LocalFile *file, int32_t room, char *entry) {
  int32_t n = 0;
  int32_t read = 0;
  while (n < kLabelChars && read < room) {
    const auto byte = static_cast<char>(LocalGetByte(file));
    ++read;
    if (byte == '\0') {
      break;
    }
    entry[n++] = byte;
  }
  entry[n] = '\0';
  return read;
}

// The entry of a formula cell whose result is text: the formula-string record
// that follows, or the value text of the result's first two bytes. The
// reader stands after the cached result; `length` is the formula record's.
// Returns the bytes still to skip in the record then in hand.
int32_t FormulaTextEntry(const uint8_t *result, int32_t length, char *entry, FilterState *st) {
  LocalFile *file = st->file;
  // To the formula record's end (back to it when the record is shorter than
  // the result just read).
  if (length != 14) {
    LocalSeek(file, length - 14, kSeekCurrent);
  }
  if (LocalGetWord(file) != kRecFormulaString) {
    LocalSeek(file, -2, kSeekCurrent);
    ValueText(static_cast<int16_t>(GetU16(result, 0)), entry, st);
    return 0;
  }
  const int32_t stringLength = LocalGetWord(file);
  LocalSeek(file, 6, kSeekCurrent);
  return stringLength - 6 - CopyText(file, stringLength - 6, entry);
}

}  // namespace

int16_t LabelLength(const char *label) {
  int16_t n = 0;
  while (n < kLabelSize && label[n] != '\0') {
    ++n;
  }
  return n;
}

void FillLabelTexts(uint16_t firstRow, uint8_t firstCol, uint16_t lastRow, uint8_t lastCol,
                    uint8_t sheet, uint16_t capacity, char (*table)[kLabelSize], FilterState *st) {
  if (st->sheetPos[sheet] == 0 || capacity == 0) {
    return;
  }
  LocalFile *file = st->file;
  const uint32_t remembered = LocalTell(file);
  LocalSeek(file, static_cast<int32_t>(st->sheetPos[sheet]), kSeekSet);
  const int32_t rows = lastRow - firstRow + 1;
  for (;;) {
    const uint16_t type = LocalGetWord(file);
    const int32_t length = LocalGetWord(file);
    if (type == kRecEof) {
      break;
    }
    const auto column = static_cast<uint8_t>(LocalGetByte(file));
    LocalGetByte(file);
    const uint16_t row = LocalGetWord(file);
    const bool inside =
        column >= firstCol && column <= lastCol && row >= firstRow && row <= lastRow;
    if (!inside && length > 4) {
      LocalSeek(file, length - 4, kSeekCurrent);
      continue;
    }
    const uint16_t style = StyleNumber(LocalGetWord(file));
    int32_t rest = length - 6;
    const bool cell = IsCellRecord(type);
    if (cell && inside) {
      int32_t index = rows * (column - firstCol) + (row - firstRow);
      if (index > capacity - 1) {
        index = capacity - 1;
      }
      char *entry = table[index];
      PutU16(st->dataCell, QPW_CELL_DISPLAY_TYPE, QPW_DISPLAY_GENERAL);
      PutU32(st->dataCell, QPW_CELL_DISPLAY_FLAGS, 0);
      PutU16(st->dataCell, QPW_CELL_PRECISION, 0);
      PutU16(st->dataCell, QPW_CELL_ALIGNMENT, QPW_ALIGN_RIGHT);
      PutU16(st->dataCell, QPW_CELL_ATTRIBUTES, 0);
      if (style != 0) {
        ResolveStyle(style, st);
      }
      switch (type) {
        case kRecIntegerCell:
          ValueText(static_cast<int16_t>(LocalGetWord(file)), entry, st);
          rest -= 2;
          break;
        case kRecFloatCell:
        case kRecFormulaCell: {
          uint8_t value[8];
          LocalGetBytes(file, value, 8);
          rest -= 8;
          const bool textResult = IsTextResult(value);
          if (type == kRecFloatCell) {
            ValueText(TruncateToInt32(GetF64(value, 0)), entry, st);
          } else if (textResult) {
            rest = FormulaTextEntry(value, length, entry, st);
          }
          break;
        }
        case kRecLabelCell:
          LocalGetByte(file);
          rest -= 1;
          rest -= CopyText(file, length - 7, entry);
          break;
        default:
          break;
      }
    }
    if (rest != 0) {
      LocalSeek(file, rest, kSeekCurrent);
    }
    if (!cell) {
      break;
    }
  }
  LocalSeek(file, static_cast<int32_t>(remembered), kSeekSet);
}

}  // namespace qpw
