// The style look-ups found to succeed in place, taken again in line: the
// number cells' road to their display fields (sheet/style.cpp finds them).
#pragma once

#include <cstdint>

#include "core/byte_order.h"
#include "core/filter_state.h"
#include "input/local_file.h"

namespace qpw {

// The bits of StyleFields::key above its three bytes: which fields the style
// sets (the others keep what the caller put there), and that the slot is used.
constexpr uint32_t kSetsShift = 24;
constexpr uint32_t kStyleSetsTypeAndPrecision = 1u << kSetsShift;
constexpr uint32_t kStyleSetsFlags = 2u << kSetsShift;
constexpr uint32_t kStyleSetsAlignment = 4u << kSetsShift;
constexpr uint32_t kStyleSetsAttributes = 8u << kSetsShift;
constexpr uint32_t kStyleKept = 16u << kSetsShift;
constexpr uint32_t kStyleBytesMask = 0xFFFFFFu;

// Data cell bytes 8-15 hold the flags (8-11), the precision (12-13) and the
// alignment (14-15); StyleFields keeps them as one 64-bit little-endian word.
constexpr int kFlagsShift = 0;
constexpr int kPrecisionShift = (QPW_CELL_PRECISION - QPW_CELL_DISPLAY_FLAGS) * 8;
constexpr int kAlignmentShift = (QPW_CELL_ALIGNMENT - QPW_CELL_DISPLAY_FLAGS) * 8;
static_assert(QPW_CELL_ALIGNMENT + 2 - QPW_CELL_DISPLAY_FLAGS == 8, "flags to alignment: 8 bytes");

// The bits of bytes 8-15 that a style sets, by its kStyleSets* bits (shifted down).
constexpr uint64_t MidMask(uint32_t sets) {
  return ((sets & 1u) != 0 ? uint64_t{0xFFFF} << kPrecisionShift : 0) |
         ((sets & 2u) != 0 ? uint64_t{0xFFFFFFFF} << kFlagsShift : 0) |
         ((sets & 4u) != 0 ? uint64_t{0xFFFF} << kAlignmentShift : 0);
}
inline constexpr uint64_t kMidMasks[] = {
    MidMask(0),  MidMask(1),  MidMask(2),  MidMask(3),  MidMask(4),  MidMask(5),
    MidMask(6),  MidMask(7),  MidMask(8),  MidMask(9),  MidMask(10), MidMask(11),
    MidMask(12), MidMask(13), MidMask(14), MidMask(15),
};

// The style's fields over what the data cell holds. Every field is written,
// the ones the style leaves alone with what they held: which fields a style
// sets varies from cell to cell, and branches on it would be mispredicted.
inline void ApplyStyleFields(const StyleFields &fields, FilterState *st) {
  uint8_t *cell = st->dataCell;
  const uint32_t sets = (fields.key >> kSetsShift) & 15u;
  const auto typeMask = static_cast<uint16_t>(0u - (sets & 1u));
  const auto attributesMask = static_cast<uint16_t>(0u - ((sets >> 3) & 1u));
  PutU16(cell, QPW_CELL_DISPLAY_TYPE,
         (GetU16(cell, QPW_CELL_DISPLAY_TYPE) & ~typeMask) | fields.displayType);
  PutU64(cell, QPW_CELL_DISPLAY_FLAGS,
         (GetU64(cell, QPW_CELL_DISPLAY_FLAGS) & ~kMidMasks[sets]) | fields.flagsToAlignment);
  PutU16(cell, QPW_CELL_ATTRIBUTES,
         (GetU16(cell, QPW_CELL_ATTRIBUTES) & ~attributesMask) | fields.attributes);
}

// The look-up's marks, as LocalLookAtAlone makes them for a record in page
// `kept` while the reader stands in the current page.
inline void MarkLookAt(uint16_t kept, LocalFile *file, LocalPages *pages) {
  const uint16_t current = pages->current;
  if (kept != current) {
    file->atEnd = false;
    pages->page[kept].served = 1;
    pages->page[current].served = 1;
    pages->previous = kept;
  }
}

// The fields of style `styleNumber` with the look-up's marks made, for a
// look-up in place that succeeded before with the pages unchanged: only the
// reader's own conditions are checked again. nullptr, with nothing changed,
// when it is not one or they do not hold.
inline const StyleFields *KnownStyleAlone(uint16_t styleNumber, FilterState *st) {
  const uint32_t slot = styleNumber & (kStyleSlots - 1);
  const StyleLookups &known = st->styleLookups;
  if (((known.slots >> slot) & 1u) == 0 || known.number[slot] != styleNumber) {
    return nullptr;
  }
  // Look-ups are found only with a reader that has pages, and are forgotten
  // with the reader; the reader keeps its pages until it is closed. A reader with pages always
  // stands in the current page (every fill and seek that moves it to another page makes that page
  // the current one), so of the look-up's conditions on the reader only the bytes left in the
  // buffer can have changed.
  LocalFile *file = st->file;
  LocalPages *pages = file->pages;
  if (pages->changes != known.changes || file->bytesLeft <= 0) {
    return nullptr;
  }
  MarkLookAt(known.page, file, pages);
  return &st->styleSlots[slot];
}

// The initial values of a number's data cell of `kind` with the style's
// fields over them, in one set of stores: the initial values are 0 but for
// the alignment, right.
inline void SetNumberDisplayFields(uint16_t kind, const StyleFields &fields, FilterState *st) {
  static_assert(QPW_ALIGN_RIGHT == 1, "the alignment's initial value is bit 0");
  uint8_t *cell = st->dataCell;
  const uint32_t sets = fields.key >> kSetsShift;
  const uint64_t rightUnlessSet = static_cast<uint64_t>(QPW_ALIGN_RIGHT & ~(sets >> 2))
                                  << kAlignmentShift;
  PutU16(cell, QPW_CELL_SIZE_FIELD, QPW_DATA_CELL_SIZE);
  PutU16(cell, QPW_CELL_KIND, kind);
  PutU16(cell, QPW_CELL_DISPLAY_TYPE, fields.displayType);
  PutU64(cell, QPW_CELL_DISPLAY_FLAGS, fields.flagsToAlignment | rightUnlessSet);
  PutU16(cell, QPW_CELL_ATTRIBUTES, fields.attributes);
}

}  // namespace qpw
