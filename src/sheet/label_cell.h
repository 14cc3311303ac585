// Label cells: the layout their prefix character and style give, and their
// text, sent in pieces of at most kTextBufSize bytes (sheet/label_cell.cpp).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/byte_order.h"
#include "core/filter_state.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "sheet/style.h"

namespace qpw {

constexpr uint16_t kPrefixRight = 0x22;   // "
constexpr uint16_t kPrefixCentre = 0x5E;  // ^

// Body bytes of a label record before its text: the cell fields and the prefix.
constexpr int32_t kLabelTextOffset = 7;

// The alignment and attributes of the text cell header for a label of prefix
// character `prefix` and style `style` (0: none). A label without prefix and
// style takes style 1; a style's alignment overrides the prefix's.
inline void SetLabelLayout(uint16_t prefix, uint16_t style, FilterState *st) {
  uint16_t alignment = QPW_ALIGN_LEFT;
  uint16_t attributes = 0;
  if (prefix == kPrefixRight) {
    alignment = QPW_ALIGN_RIGHT;
  } else if (prefix == kPrefixCentre) {
    alignment = QPW_ALIGN_CENTRE;
  }
  const uint16_t used = prefix == 0 && style == 0 ? 1 : style;
  if (used != 0) {
    PutU16(st->dataCell, QPW_CELL_ALIGNMENT, alignment);
    PutU16(st->dataCell, QPW_CELL_ATTRIBUTES, 0);
    ResolveStyle(used, st);
    alignment = GetU16(st->dataCell, QPW_CELL_ALIGNMENT);
    attributes = GetU16(st->dataCell, QPW_CELL_ATTRIBUTES);
  }
  PutU16(st->textCellHeader, QPW_TEXT_ALIGNMENT, alignment);
  PutU16(st->textCellHeader, QPW_TEXT_ATTRIBUTES, attributes);
}

// Sends the text of the label in hand in pieces; `limit` is the number of text
// bytes its record holds (NUL included). Returns the text bytes read.
int32_t EmitLabelText(int32_t limit, FilterState *st);

// EmitLabelText, in one piece from the buffer where it holds the whole text
// and the text fits one piece: the piece ends after the first NUL or at the
// record's end, and nothing more is to come.
inline int32_t EmitLabelTextFromBuffer(int32_t limit, FilterState *st) {
  LocalFile *file = st->file;
  const uint8_t *text = limit >= 1 && limit <= kTextBufSize
                            ? LocalBytesAhead(file, static_cast<uint32_t>(limit))
                            : nullptr;
  if (text == nullptr) {
    return EmitLabelText(limit, st);
  }
  const auto *nul = static_cast<const uint8_t *>(std::memchr(text, 0, static_cast<size_t>(limit)));
  const int32_t stored = nul != nullptr ? static_cast<int32_t>(nul - text) + 1 : limit;
  std::memcpy(st->textBuf, text, static_cast<size_t>(stored));
  LocalAdvance(file, static_cast<uint32_t>(stored));
  const int32_t count = nul != nullptr ? stored - 1 : stored;
  CallEmitTextCell(st->textCellHeader, static_cast<uint16_t>(count), st->textBuf, 0, st);
  return stored;
}

}  // namespace qpw
