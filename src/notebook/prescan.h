// The pre-scan of the global records that stand before the first sheet.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Reads records from the reader's position (right after the file-header
// record) up to the first sheet-begin record, recording the style table
// position, the font attribute words, the custom formats and the graph list.
// 0 with the reader on the sheet-begin record's header; QPW_ERR_NO_SHEET,
// QPW_ERR_RECORD_75 or QPW_ERR_MEMORY otherwise.
int16_t PreScan(FilterState *st);

// The font attribute word of a font record's attribute byte: bits 0x01, 0x02
// and 0x04 keep their place, 0x20 becomes 0x08, the others are dropped.
uint16_t FontAttributeWord(uint16_t attributeByte);

}  // namespace qpw
