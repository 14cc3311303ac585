// Opening a notebook: identification and the pre-scan of the global records.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// The work of PxStreamOpen: fills `info` (QPW_OPEN_INFO_SIZE bytes), checks the
// version word against `fileId` and pre-scans up to the first sheet-begin
// record. 0, or QPW_ERR_VERSION, QPW_ERR_NO_SHEET, QPW_ERR_RECORD_75, QPW_ERR_MEMORY.
int16_t OpenNotebook(LocalFile *localFile, uint16_t fileId, uint8_t *info, FilterState *st);

// Releases what the open took (the graph position list).
void CloseNotebook(FilterState *st);

}  // namespace qpw
