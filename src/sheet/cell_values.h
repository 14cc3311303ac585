// Cell value emission: integer, float, label and formula cell records become
// data cells (SoEmitDataCell) and text cells (SoEmitTextCell/SoEmitTextMore).
//
// Each conversion is called with the reader just after the cell's style word
// (body offset 6) and with the record in hand in recType/recLen; it returns
// the number of body bytes it read after offset 6. A style of 0 means none.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// The style number (0 for none) a cell record's style word holds.
constexpr uint16_t StyleNumber(uint16_t styleWord) {
  return static_cast<uint16_t>((styleWord & 0x7FF8u) >> 3);
}

// Whether the 8 bytes of a cached formula result are a text result (or no
// numeric value): every exponent bit of the double is set.
constexpr bool IsTextResult(const uint8_t *result) {
  return (result[6] & 0xF0u) == 0xF0u && (result[7] & 0x7Fu) == 0x7Fu;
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

}  // namespace qpw
