/*
 * Walks the cell records of the graph's data sheet and turns a cell into a point index within one
 * series. StartPointScan sets the file position and ReadScanCell then moves it on by one record at
 * a time. SeriesPointIndex has to see a cell before the next read, because a label's text sits in
 * the shared textBuf.
 */
#include "graph/point_scan.h"

#include "graph/read_point.h"
#include "input/local_file.h"

namespace qpw {

void StartPointScan(FilterState *st) {
  const int sheet = st->section.graph.dataSheet;
  const uint32_t pos = sheet >= 0 && sheet < kMaxSheets ? st->sheetPos[sheet] : 0;
  LocalSeek(st->file, static_cast<int32_t>(pos), kSeekSet);
}

bool ReadScanCell(ScanCell *cell, FilterState *st) {
  cell->status = ReadPoint(&cell->row, &cell->column, &cell->sheet, st);
  return cell->status != kPointEnd;
}

int32_t SeriesPointIndex(const ScanCell &cell, int s, FilterState *st) {
  GraphSection &g = st->section.graph;
  const SeriesRec &rec = g.series[s];
  const bool inColumns = cell.column >= rec.rangeFirstCol && cell.column <= rec.rangeLastCol;
  if (cell.status == kPointLabel) {
    char *legend = g.legendLabels[s];
    // The first non-empty label wins: once legend[0] is filled, later labels above the range are
    // ignored.
    if (inColumns && rec.rangeFirstRow - cell.row == 1 && legend[0] == 0) {
      int n = 0;
      while (n < kLabelSize - 1 && st->textBuf[n] != 0) {
        legend[n] = st->textBuf[n];
        ++n;
      }
      legend[n] = 0;
    }
    return -1;
  }
  if (!inColumns || cell.row < rec.rangeFirstRow || cell.row > rec.rangeLastRow ||
      cell.sheet != rec.rangeSheet) {
    return -1;
  }
  // Rows 2..5 and columns 1..2 give rows = 4, so the cell at row 3, column 2 has index 4 * 1 + 1 =
  // 5.
  const int32_t rows = rec.rangeLastRow - rec.rangeFirstRow + 1;
  return rows * (cell.column - rec.rangeFirstCol) + (cell.row - rec.rangeFirstRow);
}

int SeriesLimit(const GraphSection &g) {
  return g.seriesCount > kMaxSeries ? kMaxSeries : g.seriesCount;
}

int CategoryLimit(const GraphSection &g) {
  if (g.categoryCount < 1) {
    return 1;
  }
  return g.categoryCount > kCategoryLabelCount ? kCategoryLabelCount : g.categoryCount;
}

}  // namespace qpw
