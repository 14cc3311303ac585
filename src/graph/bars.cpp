// Clustered bar graphs: in every category slot one bar per series, side by
// side, rising from the zero line; in 3-D each bar gets a top and a side face.
#include "core/routines.h"
#include "graph/axes_legend.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

struct BarLayout {
  int32_t slotWidth;  // w
  int32_t depth;      // d
  int32_t barWidth;   // b
  int32_t margin;     // m: the gap before the first bar of a slot
  int32_t height;     // H: the plot height after the 3-D adjustment
};

void DrawBar(const BarLayout &lay, int series, int32_t k, FilterState *st) {
  const GraphSection &g = st->section.graph;
  const SeriesRec &rec = g.series[series];
  if (rec.fillPattern == QPW_FILL_SOLID_PATTERN) {
    SetBrushStyle(QPW_BRUSH_SOLID, st);
  } else {
    SetBrushStyle(QPW_BRUSH_HATCHED, st);
    SetBrushHatch(static_cast<uint16_t>(rec.fillPattern % QPW_HATCH_COUNT), st);
    SendHatchBackground(QPW_HATCH_BACKGROUND_BEGIN, st);
  }
  SetBrushColour(rec.fillColour, st);
  SendBrush(st);

  const int16_t x1 = Wrap16(int64_t{k} * lay.slotWidth + g.plotRect.left +
                            int64_t{series} * lay.barWidth + lay.margin);
  const int16_t x2 = Wrap16(x1 + lay.barWidth);
  const int16_t y1 = g.baselineY;
  // The top is the whole expression in floating point, truncated once.
  const int16_t y2 = Wrap16(TruncateToInt32(g.baselineY - static_cast<double>(lay.height) *
                                                              st->valueScaled / g.valueSpan));
  SendRectangle(Box{x1, y1, x2, y2}, st);
  if (g.threeD != 0) {
    const int32_t d = lay.depth;
    if (st->valueScaled >= 0) {
      SendDepthFace(x1, y2, x2, y2, d, st);
      SendDepthFace(x2, y1, x2, y2, d, st);
    } else {
      SendDepthFace(x1, y1, x2, y1, d, st);
      SendDepthFace(x2, y2, x2, y1, d, st);
    }
  }
  if (BrushStyle(st) == QPW_BRUSH_HATCHED) {
    SendHatchBackground(QPW_HATCH_BACKGROUND_END, st);
  }
}

}  // namespace

void DrawBars(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int n = SeriesLimit(g);
  if (n == 0) {
    return;
  }
  BarLayout lay{};
  lay.slotWidth = Wrap16(g.plotRect.right - g.plotRect.left) / CategoryLimit(g);
  lay.depth = lay.slotWidth / 6;
  lay.barWidth = (lay.slotWidth - lay.slotWidth / 3) / n;
  if (lay.barWidth <= 0) {
    lay.barWidth = 1;
    lay.slotWidth = n;
  }
  if (g.threeD != 0) {
    g.plotRect.top = Wrap16(g.plotRect.top + lay.depth);
    lay.barWidth -= lay.barWidth / (2 * n);
  }
  lay.margin = (lay.slotWidth - lay.barWidth * n) / 2;
  lay.height = Wrap16(g.plotRect.bottom - g.plotRect.top);

  DrawFrame(kFrameLines, st);
  StartPointScan(st);
  ScanCell cell{};
  while (ReadScanCell(&cell, st)) {
    for (int i = 0; i < n; ++i) {
      SetBrushStyle(QPW_BRUSH_SOLID, st);
      const int32_t k = SeriesPointIndex(cell, i, st);
      if (k >= 0) {
        DrawBar(lay, i, k, st);
      }
    }
  }
  DrawFrame(kFrameTexts, st);
  CallEmitBreak(QPW_BREAK_DRAWING, st);
}

}  // namespace qpw
