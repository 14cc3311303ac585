// Cell style resolution: a style number becomes the display fields of the
// current data cell record.
#pragma once

#include <cstdint>

#include "core/byte_order.h"
#include "core/filter_state.h"
#include "sheet/style_lookups.h"

namespace qpw {

// Forgets the style look-ups found to succeed in place: when the state block
// is opened, closed, given a reader or takes another reader than before.
inline void ForgetStyleLookups(FilterState *st) {
  st->styleLookups.slots = 0;
}

// ResolveStyle for a style that KnownStyleAlone does not give.
void ResolveStyleFromTable(uint16_t styleNumber, FilterState *st);

// Fills the display type, flags, precision, alignment and attributes of
// dataCell from style `styleNumber` (from 1) of the style table, over the
// defaults the caller has set. A number that leads to no style record changes
// nothing. The file position is the same before and after the call.
inline void ResolveStyle(uint16_t styleNumber, FilterState *st) {
  if (const StyleFields *fields = KnownStyleAlone(styleNumber, st)) {
    ApplyStyleFields(*fields, st);
  } else {
    ResolveStyleFromTable(styleNumber, st);
  }
}

// Sets dataCell's size and kind to those of a number cell of `kind`, and its
// display fields to a number's initial values: general display, no flags,
// precision 0, right-aligned, no attributes.
inline void SetInitialDataCell(uint16_t kind, FilterState *st) {
  uint8_t *cell = st->dataCell;
  PutU16(cell, QPW_CELL_SIZE_FIELD, QPW_DATA_CELL_SIZE);
  PutU16(cell, QPW_CELL_KIND, kind);
  PutU16(cell, QPW_CELL_DISPLAY_TYPE, QPW_DISPLAY_GENERAL);
  PutU32(cell, QPW_CELL_DISPLAY_FLAGS, 0);
  PutU16(cell, QPW_CELL_PRECISION, 0);
  PutU16(cell, QPW_CELL_ALIGNMENT, QPW_ALIGN_RIGHT);
  PutU16(cell, QPW_CELL_ATTRIBUTES, 0);
}

// SetInitialDataCell, then ResolveStyle(styleNumber), in one step where the
// style's record can be looked at in place.
void SetStyledNumberDisplay(uint16_t kind, uint16_t styleNumber, FilterState *st);

// The data cell of a number cell of `kind` and style `styleNumber` (0: none):
// the initial values with the style's fields over them.
inline void SetNumberDisplay(uint16_t kind, uint16_t styleNumber, FilterState *st) {
  if (styleNumber == 0) {
    SetInitialDataCell(kind, st);
  } else if (const StyleFields *fields = KnownStyleAlone(styleNumber, st)) {
    SetNumberDisplayFields(kind, *fields, st);
  } else {
    SetStyledNumberDisplay(kind, styleNumber, st);
  }
}

}  // namespace qpw
