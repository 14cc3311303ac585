// Line and marker graphs: categories at evenly spaced points across the
// plot, each series a polyline through its values (unless linesOff) with the
// series' marker at every point (markersOn).
#include "core/routines.h"
#include "graph/axes_legend.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

constexpr int16_t kLinePenWidth = 2;
// Points of a higher index are drawn at the x of this one.
constexpr int32_t kMaxPointIndex = kCategoryLabelCount;

struct LineLayout {
  int32_t height;  // H
  int32_t stepX;   // the distance between two category points
};

// The marker box around a point for marker size s.
Box MarkerBox(Point16 p, int16_t s) {
  const auto x1 = Wrap16(p.x - s / 4);
  const auto y1 = Wrap16(p.y - s / 4);
  return Box{x1, y1, Wrap16(x1 + s / 2), Wrap16(y1 + s / 2)};
}

void DrawSeriesLine(const LineLayout &lay, int i, FilterState *st) {
  const GraphSection &g = st->section.graph;
  const SeriesRec &rec = g.series[i];
  StartPointScan(st);
  SetSeriesBrush(i, st);
  SendBrush(st);
  SetPenWidth(kLinePenWidth, st);
  SetPenColour(rec.edgeColour, st);
  SendPen(st);

  bool havePrevious = false;
  Point16 previous{};
  int32_t previousIndex = 0;
  ScanCell cell{};
  while (ReadScanCell(&cell, st)) {
    const int32_t k = SeriesPointIndex(cell, i, st);
    if (k < 0) {
      continue;
    }
    SetPenStyle(rec.lineStyle, st);
    SetPenColour(rec.fillColour, st);
    SendPen(st);
    const int32_t column = k < kMaxPointIndex ? k : kMaxPointIndex;
    const int32_t t = TruncateToInt32(static_cast<double>(lay.height) * st->valueScaled);
    const int64_t rise = g.valueSpan == 0 ? 0 : int64_t{t} / g.valueSpan;
    const Point16 p{Wrap16(int64_t{column} * lay.stepX + g.plotRect.left),
                    Wrap16(g.baselineY - rise)};
    if (g.linesOff == 0 && havePrevious) {
      SendLine(p.x, p.y, previous.x, previous.y, st);
    }
    if (havePrevious && g.markersOn != 0) {
      DrawMarker(MarkerBox(previous, g.markerSize), rec.markerStyle, static_cast<uint16_t>(i), st);
    }
    previous = p;
    previousIndex = k;
    havePrevious = true;
  }
  if (havePrevious && previousIndex != 0 && g.markersOn != 0) {
    DrawMarker(MarkerBox(previous, g.markerSize), rec.markerStyle, static_cast<uint16_t>(i), st);
  }
}

}  // namespace

void DrawLines(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int n = SeriesLimit(g);
  if (n == 0) {
    return;
  }
  if (g.categoryCount <= 1) {
    g.categoryCount = 2;
  }
  const LineLayout lay{Wrap16(g.plotRect.bottom - g.plotRect.top),
                       Wrap16(g.plotRect.right - g.plotRect.left) / (CategoryLimit(g) - 1)};
  DrawFrame(kFrameLines | kFrameAtPoints, st);
  for (int i = 0; i < n; ++i) {
    DrawSeriesLine(lay, i, st);
  }
  SendOutlinePen(1, st);
  DrawFrame(kFrameTexts | kFrameAtPoints, st);
  CallEmitBreak(QPW_BREAK_DRAWING, st);
}

}  // namespace qpw
