// Pie graphs: one pie of series 0, or one pie per series laid out in a grid
// (types 20 and 22). Each point is a slice with an angle proportional to its
// absolute value, optionally labelled with its value or percentage and its
// category label; a 3-D pie is squashed and shows the rim of its front half.
#include <cmath>

#include "core/routines.h"
#include "graph/axes_legend.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

constexpr int16_t kPiePenWidth = 5;
constexpr int16_t kFullCircle = 3600;
constexpr int16_t kHalfCircle = 1800;
constexpr uint8_t kLabelsOff = 0;
constexpr uint8_t kLabelsPercent = 2;

struct PieLayout {
  int perRow;
  uint16_t cell;
};

// Pies per row and the size of each pie's cell for the number of pies drawn.
PieLayout LayoutPies(bool several, int n, uint16_t width, uint16_t height) {
  if (!several || n <= 1) {
    return {1, height};
  }
  if (n == 2) {
    return {2, static_cast<uint16_t>(width / 2)};
  }
  if (n <= 4) {
    return {2, static_cast<uint16_t>(height / 2)};
  }
  if (n <= 6) {
    return {3, static_cast<uint16_t>(width / 3)};
  }
  if (n <= 9) {
    return {3, static_cast<uint16_t>(height / 3)};
  }
  if (n <= 12) {
    return {4, static_cast<uint16_t>(width / 4)};
  }
  return {4, static_cast<uint16_t>(height / 4)};
}

// The running state of one pie.
struct Pie {
  int series;
  Box box;
  int16_t thickness;   // t, 3-D only
  int16_t angle;       // the running angle
  double valueSum;     // A: the absolute values of the slices so far
  int64_t percentSum;  // S: the percentages shown so far, in tenths
};

// Truncated tenths of a percent of x / total, with the rounding digit.
double Tenths(double x, double total) {
  return x / total * 1000;
}
bool RoundsUp(double x, double total, double above) {
  return std::fmod(std::trunc(x / total * 10000), 10.0) > above;
}

// "(12.3%)" for 123: the digits of p with a "." before the last one.
size_t PercentText(int32_t p, char *out) {
  char digits[kNumberTextSize];
  const size_t n = IntegerText(p, digits);
  size_t len = 0;
  out[len++] = '(';
  for (size_t i = 0; i + 1 < n; ++i) {
    out[len++] = digits[i];
  }
  out[len++] = '.';
  out[len++] = digits[n - 1];
  out[len++] = '%';
  out[len++] = ')';
  out[len] = 0;
  return len;
}

// The percentage label of the slice of category k, rounded so that the
// labels of one pie add up to 100.0%; 0 (no text) when the series' integer
// total is 0.
size_t SlicePercent(Pie *pie, int32_t k, char *out, FilterState *st) {
  const GraphSection &g = st->section.graph;
  const double total = g.series[pie->series].totalCount;
  if (total == 0) {
    return 0;
  }
  const double a = std::fabs(st->valueScaled / PowerOfTen(g.scaleExp));
  pie->valueSum += a;
  double p = Tenths(a, total);
  if (RoundsUp(a, total, 4.5)) {
    p += 1;
  }
  if (k == g.categoryCount - 1) {
    p = static_cast<double>(1000 - pie->percentSum);
  } else {
    pie->percentSum += TruncateToInt32(p);
    int64_t running = TruncateToInt32(Tenths(pie->valueSum, total));
    if (RoundsUp(pie->valueSum, total, 4)) {
      ++running;
    }
    if (pie->percentSum < running) {
      p += 1;
      ++pie->percentSum;
    } else if (pie->percentSum > running) {
      p -= 1;
      --pie->percentSum;
    }
  }
  return PercentText(TruncateToInt32(p), out);
}

uint16_t LabelAlign(int32_t mid) {
  if (mid <= 600) {
    return QPW_TA_LEFT + QPW_TA_BASELINE;
  }
  if (mid <= 1200) {
    return QPW_TA_CENTRE + QPW_TA_BOTTOM;
  }
  if (mid <= 2400) {
    return QPW_TA_RIGHT + QPW_TA_BASELINE;
  }
  if (mid <= 3000) {
    return QPW_TA_CENTRE + QPW_TA_TOP;
  }
  return QPW_TA_LEFT + QPW_TA_BASELINE;
}

void DrawSliceLabel(Pie *pie, int32_t k, int16_t mid, FilterState *st) {
  const GraphSection &g = st->section.graph;
  char text[kNumberTextSize + kLabelSize];
  size_t len = 0;
  if (g.pieLabelMode == kLabelsPercent) {
    len = SlicePercent(pie, k, text, st);
  } else {
    len = ScaledNumberText(TruncateToInt32(st->valueScaled), text, g.scaleExp);
  }
  if (k < kCategoryLabelCount) {
    const char *label = g.categoryLabels[k];
    for (int i = 0; i < kLabelSize && label[i] != 0; ++i) {
      text[len++] = label[i];
    }
  }
  const Box &b = pie->box;
  const int16_t dx = Wrap16((b.x2 - b.x1) / 10);
  const int16_t dy = Wrap16((b.y2 - b.y1) / 10);
  const int16_t down = g.threeD != 0 && mid > 1900 && mid < 3500 ? pie->thickness : 0;
  const Box around{Wrap16(b.x1 - dx), Wrap16(b.y1 - dy + down), Wrap16(b.x2 + dx),
                   Wrap16(b.y2 + dy + down)};
  SendPieLabel(around, mid, LabelAlign(mid), text, len, st);
}

void DrawSlice(Pie *pie, int32_t k, FilterState *st) {
  const GraphSection &g = st->section.graph;
  SetBrushStyle(QPW_BRUSH_SOLID, st);
  SetBrushColour(g.series[k % kMaxSeries].fillColour, st);
  SendBrush(st);

  const int16_t a0 = pie->angle;
  const double total = g.series[pie->series].totalValue;
  if (total != 0) {
    // totalValue was summed at totalScaleExp; bring the value to that scale.
    const double value =
        st->valueScaled / PowerOfTen(Wrap32(int64_t{g.scaleExp} - g.totalScaleExp));
    pie->angle = Wrap16(pie->angle + int64_t{TruncateToInt32(std::fabs(value) / total * 3600)});
  }
  if (pie->angle > kFullCircle) {
    pie->angle = static_cast<int16_t>(pie->angle - kFullCircle);
  }
  if (k == g.categoryCount - 1) {
    pie->angle = 0;
  }
  const int16_t a1 = pie->angle;
  SendArcOp(QPW_OP_PIE_SLICE, pie->box, a0, a1, st);

  int32_t mid = a0 <= a1 ? (a0 + a1) / 2 : (a0 + a1 + kFullCircle) / 2;
  if (mid > kFullCircle) {
    mid -= kFullCircle;
  }
  if (g.threeD != 0 && (a0 > kHalfCircle || a1 > kHalfCircle)) {
    const int16_t s0 = a0 < kHalfCircle ? kHalfCircle : a0;
    const int16_t s1 = a1 < kHalfCircle ? kFullCircle : a1;
    const Box &b = pie->box;
    const int16_t t = pie->thickness;
    SendPathBegin(Box{b.x1, b.y1, b.x2, Wrap16(b.y2 + t + 1)}, st);
    SendArcOp(QPW_OP_ARC, b, s0, s1, st);
    SendArcOp(QPW_OP_ARC_REVERSE, Box{b.x1, Wrap16(b.y1 + t), b.x2, Wrap16(b.y2 + t)}, s1, s0, st);
    SendPathEnd(st);
    SendPathDraw(st);
  }
  if (g.pieLabelMode != kLabelsOff) {
    DrawSliceLabel(pie, k, static_cast<int16_t>(mid), st);
  }
}

void DrawPie(const PieLayout &lay, int index, FilterState *st) {
  const GraphSection &g = st->section.graph;
  const int row = index / lay.perRow;
  const int column = index % lay.perRow;
  const uint16_t q = static_cast<uint16_t>(lay.cell / 4);
  const uint16_t m = static_cast<uint16_t>(q / 6);
  Pie pie{};
  pie.series = index;
  pie.box.x1 = Wrap16(column * lay.cell + g.plotRect.left + m);
  pie.box.x2 = Wrap16(pie.box.x1 + 2 * q);
  if (g.threeD == 0) {
    pie.box.y1 = Wrap16(row * lay.cell + g.plotRect.top + m);
    pie.box.y2 = Wrap16(pie.box.y1 + 2 * q);
  } else {
    pie.thickness = static_cast<int16_t>(q / 5);
    pie.box.y1 = Wrap16(row * lay.cell + q / 3 + g.plotRect.top);
    pie.box.y2 = Wrap16(pie.box.y1 + q);
  }
  StartPointScan(st);
  ScanCell cell{};
  while (ReadScanCell(&cell, st)) {
    const int32_t k = SeriesPointIndex(cell, index, st);
    if (k >= 0) {
      DrawSlice(&pie, k, st);
    }
  }
}

}  // namespace

void DrawPies(FilterState *st) {
  const GraphSection &g = st->section.graph;
  const bool several = g.graphType == 20 || g.graphType == 22;
  const int n = SeriesLimit(g);
  if (several && n == 0) {
    return;
  }
  const PieLayout lay =
      LayoutPies(several, n, static_cast<uint16_t>(g.plotRect.right - g.plotRect.left),
                 static_cast<uint16_t>(g.plotRect.bottom - g.plotRect.top));
  SendOutlinePen(kPiePenWidth, st);
  SetBrushStyle(QPW_BRUSH_SOLID, st);
  const int pies = several ? n : (n > 0 ? 1 : 0);
  for (int i = 0; i < pies; ++i) {
    DrawPie(lay, i, st);
  }
  SetBrushStyle(QPW_BRUSH_HOLLOW, st);
  SendBrush(st);
  SendOutlinePen(1, st);
  DrawTitles(st);
  CallEmitBreak(QPW_BREAK_DRAWING, st);
}

}  // namespace qpw
