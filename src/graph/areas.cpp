// Area graphs: categories at evenly spaced points; series 0 fills the band
// between the zero line and its curve, each further series the band between
// the previous curve and its own curve lying its values above it.
#include "core/routines.h"
#include "graph/axes_legend.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

struct AreaLayout {
  int c;           // category points, 2..64: pointList holds 2c points
  int32_t height;  // H
  int32_t stepX;
};

// Fills slots 0..c-1 of pointList with the curve of series i (each point
// lying its value above the slot's previous curve for i > 0) and sends the
// band. A series with more points than categories keeps the first c.
void DrawSeriesArea(const AreaLayout &lay, int i, FilterState *st) {
  const GraphSection &g = st->section.graph;
  Point16 *slots = st->pointList;
  StartPointScan(st);
  SetSeriesBrush(i, st);
  SendBrush(st);
  int j = 0;
  ScanCell cell{};
  while (ReadScanCell(&cell, st)) {
    const int32_t k = SeriesPointIndex(cell, i, st);
    if (k < 0 || j >= lay.c) {
      continue;
    }
    const int32_t t = TruncateToInt32(static_cast<double>(lay.height) * st->valueScaled);
    const int64_t rise = g.valueSpan == 0 ? 0 : int64_t{t} / g.valueSpan;
    const int16_t base = i == 0 ? g.baselineY : slots[j].y;
    slots[j] = Point16{Wrap16(int64_t{k} * lay.stepX + g.plotRect.left), Wrap16(base - rise)};
    ++j;
  }
  for (; j < lay.c; ++j) {
    slots[j] = Point16{Wrap16(g.plotRect.left + int64_t{j} * lay.stepX), g.baselineY};
  }
  if (i == 0) {
    slots[lay.c + 1].x = slots[0].x;
    SendPolygon(slots, static_cast<uint16_t>(lay.c + 2), st);
  } else {
    SendPolygon(slots, static_cast<uint16_t>(2 * lay.c), st);
  }
  for (int m = 0; m < lay.c; ++m) {
    slots[lay.c + m] = slots[lay.c - 1 - m];
  }
}

}  // namespace

void DrawAreas(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int n = SeriesLimit(g);
  if (n == 0) {
    return;
  }
  SendOutlinePen(1, st);
  if (g.categoryCount <= 1) {
    g.categoryCount = 2;
  }
  const AreaLayout lay{CategoryLimit(g), Wrap16(g.plotRect.bottom - g.plotRect.top),
                       Wrap16(g.plotRect.right - g.plotRect.left) / (CategoryLimit(g) - 1)};
  DrawFrame(kFrameLines | kFrameAtPoints, st);
  st->pointList[lay.c] = Point16{g.plotRect.right, g.baselineY};
  st->pointList[lay.c + 1] = Point16{g.plotRect.left, g.baselineY};
  SetBrushStyle(QPW_BRUSH_SOLID, st);
  for (int i = 0; i < n; ++i) {
    DrawSeriesArea(lay, i, st);
  }
  DrawFrame(kFrameTexts | kFrameAtPoints, st);
  CallEmitBreak(QPW_BREAK_DRAWING, st);
}

}  // namespace qpw
