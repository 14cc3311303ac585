// Cell value emission: integer, float, label and formula cell records become
// data cells (SoEmitDataCell) and text cells (SoEmitTextCell/SoEmitTextMore).
//
// Each conversion is called with the reader just after the cell's style word
// (body offset 6) and with the record in hand in recType/recLen; it returns
// the number of body bytes it read after offset 6. A style of 0 means none.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/byte_order.h"
#include "core/cold_path.h"
#include "core/filter_state.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "notebook/record_types.h"
#include "sheet/label_cell.h"
#include "sheet/style.h"

namespace qpw {

constexpr uint16_t kIntegerValueBytes = 2;
constexpr uint16_t kDoubleBytes = 8;
// A cell record's style word, at body offset 4.
constexpr uint32_t kStyleWordBytes = 2;

// The style number (0 for none) a cell record's style word holds.
constexpr uint16_t StyleNumber(uint16_t styleWord) {
  return static_cast<uint16_t>((styleWord & 0x7FF8u) >> 3);
}

// Whether the 8 bytes of a cached formula result are a text result (or no
// numeric value): every exponent bit of the double is set.
constexpr bool IsTextResult(const uint8_t *result) {
  return (result[6] & 0xF0u) == 0xF0u && (result[7] & 0x7Fu) == 0x7Fu;
}

// The time rule's change to the value of a data cell of a time style: a
// finite value above 0.99999 keeps its fractional part (so a value too large
// to have one shows 0); infinities and NaN are left as they are.
void ShowTimeOfDay(FilterState *st);

// A time style shows only the time of day (ShowTimeOfDay).
inline void ApplyTimeRule(FilterState *st) {
  if (GetU16(st->dataCell, QPW_CELL_DISPLAY_TYPE) == QPW_DISPLAY_TIME) {
    ShowTimeOfDay(st);
  }
}

// Sends an empty cell: the data cell record with kind 9, its other fields as
// the cell sent before left them.
void EmitEmptyCell(FilterState *st);

// A label cell: its prefix character and text, sent in pieces of at most
// kTextBufSize bytes and never read beyond the record in hand. Returns the
// bytes read (prefix and text, with the NUL when there is one).
uint16_t EmitLabelCell(uint16_t style, FilterState *st);

// The cell record in hand of `type` (a cell record, 12-16) by its conversion:
// - integer (13): the i16 value as an i32 data cell of kind 0; returns 2;
// - float (14): the 8-byte double as a data cell of kind 4, a time of day for
//   time styles; returns 8;
// - label (15): EmitLabelCell;
// - formula (16): its cached result as a float cell, or, for a text result,
//   the text of the formula-string record that follows (which then becomes
//   the record in hand), or without one an integer cell of the result's first
//   two bytes; returns 8, the label's count, or the formula record's length
//   (at least 14);
// - blank (12): an empty cell, without its style; returns 0.
uint16_t EmitCell(uint16_t type, uint16_t style, FilterState *st);

// The cell record in hand of `type` (a cell record) with the reader at body
// offset 4, before its style word: the style word read, then EmitCell. Where
// the buffer holds the style word and 8 bytes after it, an integer, a float
// and a formula with a numeric result are converted from there in line, the
// reader moved past the bytes their conversions read before their styles are
// resolved, as those reads would move it; so is a label, its text taken from
// the buffer where it holds it whole. Returns what EmitCell returns.
QPW_IN_LINE uint16_t EmitCellAfterPlace(uint16_t type, FilterState *st) {
  LocalFile *file = st->file;
  const uint8_t *bytes = LocalBytesAhead(file, kStyleWordBytes + kDoubleBytes);
  if (bytes != nullptr) {
    const uint8_t *value = bytes + kStyleWordBytes;
    const uint16_t style = StyleNumber(GetU16(bytes, 0));
    if (type == kRecIntegerCell) {
      // Taken before the style is resolved: resolving it may refill the buffer.
      const auto integer = static_cast<int16_t>(GetU16(value, 0));
      LocalAdvance(file, kStyleWordBytes + kIntegerValueBytes);
      SetNumberDisplay(QPW_CELL_INTEGER, style, st);
      PutU32(st->dataCell, QPW_CELL_VALUE, static_cast<uint32_t>(static_cast<int32_t>(integer)));
      CallEmitDataCell(st->dataCell, st);
      return kIntegerValueBytes;
    }
    if (type == kRecFloatCell || (type == kRecFormulaCell && !IsTextResult(value))) {
      std::memcpy(st->dataCell + QPW_CELL_VALUE, value, kDoubleBytes);
      LocalAdvance(file, kStyleWordBytes + kDoubleBytes);
      SetNumberDisplay(QPW_CELL_FLOAT, style, st);
      ApplyTimeRule(st);
      CallEmitDataCell(st->dataCell, st);
      return kDoubleBytes;
    }
    if (type == kRecLabelCell) {
      const uint16_t prefix = bytes[kStyleWordBytes];
      LocalAdvance(file, kStyleWordBytes + 1);
      SetLabelLayout(prefix, style, st);
      const int32_t limit = static_cast<int32_t>(st->recLen) - kLabelTextOffset;
      return static_cast<uint16_t>(1 + EmitLabelTextFromBuffer(limit, st));
    }
  }
  return EmitCell(type, StyleNumber(LocalGetWord(file)), st);
}

}  // namespace qpw
