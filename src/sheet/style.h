// Cell style resolution: a style number becomes the display fields of the
// current data cell record.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Fills the display type, flags, precision, alignment and attributes of
// dataCell from style `styleNumber` (from 1) of the style table, over the
// defaults the caller has set. A number that leads to no style record changes
// nothing. The file position is the same before and after the call.
void ResolveStyle(uint16_t styleNumber, FilterState *st);

}  // namespace qpw
