// The cell positions of the sheets set up before a restored reading position,
// for a state block that has not set those sheets up itself.
#pragma once

#include "core/filter_state.h"

namespace qpw {

// Walks the sheets from firstSheetPos as a straight read sets them up, with
// no host call, and records in sheetPos where each one's cells begin, up to
// and including the sheet that SaveData describes (the last one set up before
// the saved position, whose cells begin at sheetCellsPos). Stops early at a
// trailer record, the end of the file or a sheet header cut short by it.
// knownCellsPos follows the walk. SaveData is left as it was found; the
// column index is cleared and marked as not built, for the caller to rebuild
// the restored sheet's; the reader's position is not kept.
void RebuildSheetPositions(FilterState *st);

}  // namespace qpw
