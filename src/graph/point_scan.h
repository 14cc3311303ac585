// The series point scan: every renderer finds its data points by walking the
// cell records of the data sheet with the point reader and testing each cell
// against the range of one series (or of each series in turn).
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// One cell of the data sheet as the point reader returned it.
struct ScanCell {
  uint16_t status;  // the point reader's status (never its end status here)
  uint16_t row;
  uint16_t column;
  uint16_t sheet;
};

// Seeks to the first cell record of the data sheet (to the start of the file
// for a sheet that was never set up).
void StartPointScan(FilterState *st);

// Reads the next cell; false once the data sheet's cells are exhausted. The
// cell's value is in valueInt and valueScaled, a label's text in textBuf.
bool ReadScanCell(ScanCell *cell, FilterState *st);

// The index of `cell` among the points of series `s` (below kMaxSeries), or -1
// when it is not one of them. The range is numbered down each column, column
// after column. A label cell in the row just above the range becomes the
// series' legend text while that is still empty; it is never a point.
int32_t SeriesPointIndex(const ScanCell &cell, int s, FilterState *st);

// seriesCount bounded by the series records (it may be negative: no series).
int SeriesLimit(const GraphSection &g);

// categoryCount bounded to 1..64, the size of the category label table. The
// set-up never leaves it outside; a section record restored by the host can.
int CategoryLimit(const GraphSection &g);

}  // namespace qpw
