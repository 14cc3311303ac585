// Stacked bar graphs: one bar per category in the middle of its slot, the
// series' non-negative values stacked upward from the zero line in series
// order and the negative ones downward.
#include "core/routines.h"
#include "graph/axes_legend.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

struct StackLayout {
  int32_t slotWidth;     // w
  int32_t barWidth;      // b
  int32_t depth;         // d
  int32_t margin;        // m
  int32_t signedHeight;  // G: top - bottom of the plot, a negative height
};

// Draws the segments of category k: series i's point is looked for among the
// cells after the one that gave series i - 1 its point.
void DrawStack(const StackLayout &lay, int n, int32_t k, FilterState *st) {
  const GraphSection &g = st->section.graph;
  StartPointScan(st);
  int16_t pos = g.baselineY;
  int16_t neg = g.baselineY;
  int i = 0;
  int top = 0;
  bool drawn = false;
  const int16_t x1 = Wrap16(int64_t{lay.slotWidth} * k + g.plotRect.left + lay.margin);
  const int16_t x2 = Wrap16(x1 + lay.barWidth);
  ScanCell cell{};
  while (i < n && ReadScanCell(&cell, st)) {
    if (SeriesPointIndex(cell, i, st) != k) {
      continue;
    }
    drawn = true;
    SetSeriesBrush(i, st);
    SendBrush(st);
    const int32_t h =
        TruncateToInt32(static_cast<double>(lay.signedHeight) * st->valueScaled / g.valueSpan);
    int16_t y1 = 0;
    int16_t y2 = 0;
    if (st->valueScaled >= 0) {
      y1 = pos;
      y2 = Wrap16(int64_t{pos} + h);
      pos = y2;
      top = i;
    } else {
      y1 = neg;
      y2 = Wrap16(int64_t{neg} + h);
      neg = y2;
    }
    SendRectangle(Box{x1, y1, x2, y2}, st);
    if (g.threeD != 0) {
      SendDepthFace(x2, y1, x2, y2, lay.depth, st);
    }
    ++i;
  }
  if (g.threeD != 0 && drawn) {
    SetSeriesBrush(top, st);
    SendBrush(st);
    const int16_t yTop = pos < g.baselineY ? pos : g.baselineY;
    SendDepthFace(x1, yTop, Wrap16(x1 + lay.barWidth), yTop, lay.depth, st);
  }
}

}  // namespace

void DrawStackedBars(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int n = SeriesLimit(g);
  if (n == 0) {
    return;
  }
  const int c = CategoryLimit(g);
  StackLayout lay{};
  lay.slotWidth = Wrap16(g.plotRect.right - g.plotRect.left) / c;
  lay.barWidth = lay.slotWidth - lay.slotWidth / 3;
  lay.depth = lay.slotWidth / 6;
  if (g.threeD != 0) {
    lay.barWidth -= lay.barWidth / (2 * n);
    g.plotRect.top = Wrap16(g.plotRect.top - lay.depth);
  }
  lay.margin = (lay.slotWidth - lay.barWidth) / 2;
  lay.signedHeight = Wrap16(g.plotRect.top - g.plotRect.bottom);

  DrawFrame(kFrameLines, st);
  SetBrushStyle(QPW_BRUSH_SOLID, st);
  for (int32_t k = 0; k < c; ++k) {
    DrawStack(lay, n, k, st);
  }
  DrawFrame(kFrameTexts, st);
  CallEmitBreak(QPW_BREAK_DRAWING, st);
}

}  // namespace qpw
