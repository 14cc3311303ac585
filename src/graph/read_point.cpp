/*
 * Decodes the cell record at the file position into a status, a cell address and, in the filter
 * state, a value or a label text. The body length comes from the record itself and `consumed`
 * counts the body bytes read, so the closing Skip reaches the next record whatever the type.
 * Numbers are kept twice, truncated to an integer and multiplied by the scaleExp in force at the
 * time of the read.
 */
#include "graph/read_point.h"

#include "core/byte_order.h"
#include "graph/number_text.h"
#include "input/local_file.h"
#include "notebook/record_types.h"
#include "sheet/cell_values.h"

namespace qpw {
namespace {

constexpr int32_t kLabelPointChars = 17;

// Moves by `distance` bytes from the current position (back when negative).
void Skip(LocalFile *file, int32_t distance) {
  if (distance != 0) {
    LocalSeek(file, distance, kSeekCurrent);
  }
}

}  // namespace

uint16_t ReadPoint(uint16_t *row, uint16_t *column, uint16_t *sheet, FilterState *st) {
  LocalFile *file = st->file;
  st->valueInt = 0;
  st->valueScaled = 0.0;
  const uint16_t type = LocalGetWord(file);
  const int32_t length = LocalGetWord(file);
  *column = static_cast<uint8_t>(LocalGetByte(file));
  *sheet = static_cast<uint8_t>(LocalGetByte(file));
  *row = LocalGetWord(file);
  LocalGetWord(file);
  // Column, sheet, row and the ignored word: 1 + 1 + 2 + 2 body bytes.
  int32_t consumed = 6;
  uint16_t status = kPointEnd;
  const double scale = PowerOfTen(st->section.graph.scaleExp);
  switch (type) {
    case kRecBlankCell:
      status = kPointEmpty;
      break;
    case kRecIntegerCell: {
      const auto value = static_cast<int16_t>(LocalGetWord(file));
      consumed += 2;
      st->valueInt = value;
      st->valueScaled = scale * value;
      status = kPointNumber;
      break;
    }
    case kRecFloatCell: {
      uint8_t bytes[8];
      LocalGetBytes(file, bytes, 8);
      consumed += 8;
      const double value = GetF64(bytes, 0);
      st->valueScaled = scale * value;
      st->valueInt = TruncateToInt32(value);
      status = kPointNumber;
      break;
    }
    case kRecLabelCell: {
      LocalGetByte(file);
      consumed += 1;
      // Takes off the 6 bytes above, the byte just passed over and one final byte that is not
      // text. A body of 12 bytes leaves 4 characters; one shorter than 8 gives an empty text.
      const int32_t room = length - 8;
      const int32_t count = room < kLabelPointChars ? room : kLabelPointChars;
      int32_t i = 0;
      for (; i < count; ++i) {
        st->textBuf[i] = static_cast<char>(LocalGetByte(file));
      }
      st->textBuf[i] = '\0';
      consumed += i;
      status = kPointLabel;
      break;
    }
    case kRecFormulaCell: {
      uint8_t bytes[8];
      LocalGetBytes(file, bytes, 8);
      consumed += 8;
      status = kPointNumber;
      const bool textResult = IsTextResult(bytes);
      if (!textResult) {
        const double value = GetF64(bytes, 0);
        st->valueScaled = scale * value;
        st->valueInt = TruncateToInt32(value);
        break;
      }
      // No numeric value: the text, if any, stands in the record that follows.
      Skip(file, length - consumed);
      consumed = length;
      // Looks ahead at the next record's type. A formula string is passed over whole, so the scan
      // never meets it as a record of its own; otherwise the two bytes are given back.
      if (LocalGetWord(file) == kRecFormulaString) {
        Skip(file, LocalGetWord(file));
        status = kPointEmpty;
      } else {
        Skip(file, -2);
        // With no string record the status stays kPointNumber, and the first two result bytes
        // serve as an unsigned value.
        st->valueInt = GetU16(bytes, 0);
        st->valueScaled = scale * st->valueInt;
      }
      break;
    }
    default:
      break;
  }
  // Negative when the body is shorter than what was read: an empty body moves back the 6 bytes of
  // the fixed reads.
  Skip(file, length - consumed);
  return status;
}

}  // namespace qpw
