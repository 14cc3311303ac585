/*
 * Draws what surrounds the data of a graph: frame, zero line, ticks, titles, category labels and
 * legend. DrawFrame derives the metrics from the plot rectangle and the flags, then runs a line
 * pass, a text pass or both; an area graph draws its data between the two. The passes share the
 * graph section: DrawFrame stores baselineY there for the data drawing, so it must run first. Font
 * and brush settings are kept in the state block, so a setting has to be made and sent before the
 * drawing that relies on it.
 */
#include "graph/axes_legend.h"

#include "core/byte_order.h"
#include "graph/draw_output.h"
#include "graph/number_text.h"
#include "graph/point_scan.h"

namespace qpw {
namespace {

// In tenths of a degree, as in a LOGFONT: a quarter turn, so that the y title runs along its axis.
constexpr int16_t kTitleEscapement = 900;

// A title may fill its array without a closing zero, so the scan also stops at the array's size.
int TitleLength(const TextBlock &block) {
  int n = 0;
  while (n < kTitleTextSize && block.text[n] != 0) {
    ++n;
  }
  return n;
}

// A title of n characters claims at most the frame width W at half its height
// per character.
int16_t FitTitleHeight(int n, int16_t height, int32_t frameWidth) {
  // For example, 20 characters at height 100 claim 1000; in a frame 800 wide the height becomes 2
  // * (800 / 20) = 80, which claims exactly 800. The test of n also keeps the division from a zero
  // length.
  if (n > 0 && (n * height) / 2 > frameWidth) {
    return Wrap16(2 * (frameWidth / n));
  }
  return height;
}

void DrawAxisTitles(FilterState *st) {
  GraphSection &g = st->section.graph;
  const Rect16 &p = g.plotRect;
  if (g.xTitle.text[0] != 0) {
    SetTextAnchor(Wrap16((p.left + p.right) / 2), Wrap16(p.bottom + g.xTitle.height), QPW_TA_CENTRE,
                  st);
    SetFontHeight(g.xTitle.height, st);
    SendFont(st);
    DrawText(g.xTitle.text, kTitleTextSize, st);
  }
  if (g.yTitle.text[0] != 0) {
    SetTextAnchor(g.yTitleAnchor.x, g.yTitleAnchor.y, QPW_TA_CENTRE, st);
    SetFontHeight(g.yTitle.height, st);
    SetFontEscapement(kTitleEscapement, st);
    SendFont(st);
    // Levels the record again, so that the next font sent is not turned; the y title uses the one
    // sent just before.
    SetFontEscapement(0, st);
    DrawText(g.yTitle.text, kTitleTextSize, st);
  }
}

void DrawFrameLines(const FrameMetrics &fm, FilterState *st) {
  GraphSection &g = st->section.graph;
  const int16_t l = g.plotRect.left;
  const int16_t t = g.plotRect.top;
  const int16_t r = g.plotRect.right;
  const int16_t b = g.plotRect.bottom;
  const int16_t z = fm.baselineY;
  SendLine(l, z, r, z, st);
  SendLine(l, b, r, b, st);
  if (g.threeD == 0) {
    SendRectangle(Box{l, t, r, b}, st);
  } else {
    const int32_t d = fm.depth;
    // The back wall lies d to the right of the front and d above it, and the legend moves right by
    // three depths to make room. The graph section itself is changed: with d = 10 a left edge of
    // 500 becomes 530, and another line pass would move it to 560. The text pass relies on the
    // moved rectangle, so the lines have to come first.
    g.legendRect.left = Wrap16(g.legendRect.left + 3 * d);
    g.legendRect.right = Wrap16(g.legendRect.right + 3 * d);
    const int16_t ld = Wrap16(l + d);
    const int16_t rd = Wrap16(r + d);
    const int16_t bd = Wrap16(b - d);
    SendRectangle(Box{ld, Wrap16(t - d), rd, bd}, st);
    SendLine(ld, Wrap16(t - d), l, t, st);
    SendLine(l, b, l, t, st);
    SendLine(l, b, ld, bd, st);
    SendLine(l, b, r, b, st);
    SendLine(rd, bd, r, b, st);
    // With the zero line at the bottom of the plot, these three lines would repeat floor edges
    // that are already drawn.
    if (b != z) {
      const int16_t zd = Wrap16(z - d);
      SendLine(ld, zd, rd, zd, st);
      SendLine(r, z, rd, zd, st);
      SendLine(l, z, ld, zd, st);
    }
  }
  if (g.legendTextMax != 0) {
    const Rect16 &lg = g.legendRect;
    SendRectangle(Box{lg.left, lg.top, lg.right, lg.bottom}, st);
  }
}

// The category labels along the bottom of the plot, thinned out or spread
// over two or three rows when they are wider than their slots.
void DrawCategoryLabels(uint16_t flags, const FrameMetrics &fm, FilterState *st) {
  GraphSection &g = st->section.graph;
  const int c = CategoryLimit(g);
  const int32_t w = fm.slotWidth;
  // Three quarters of the x title's height, but at most a tenth of the plot: a title height of 40
  // gives 30, which a plot 200 high cuts to 20.
  int32_t height = (3 * g.xTitle.height) / 4;
  if (fm.plotHeight / 10 < height) {
    height = fm.plotHeight / 10;
  }
  SetFontHeight(Wrap16(height), st);
  SetFontEscapement(0, st);
  SendFont(st);

  int longest = 0;
  for (int i = 0; i < c; ++i) {
    const int n = LabelLength(g.categoryLabels[i]);
    longest = n > longest ? n : longest;
  }
  // The estimated width of the longest label in slots; a slot of width 0
  // leaves every label in one row.
  const int32_t q = w == 0 ? 0 : (Wrap16(height) * longest) / (2 * w);
  int stride = 1;
  int rows = 1;
  // At height 20 with a longest label of 12 characters, slots 50 wide give q = 240 / 100 = 2, so
  // labels alternate between two rows. Slots 20 wide give 240 / 40 = 6, so only every sixth
  // category is labelled, in one row.
  if (q == 2 || q == 3) {
    rows = q;
  } else if (q > 3) {
    stride = q;
  }
  // Categories at points sit on the slot borders, the first on the plot's left edge; otherwise a
  // label is centred in its slot.
  const int32_t offset = (flags & kFrameAtPoints) != 0 ? 0 : w / 2;
  int row = 0;
  for (int i = 0; i < c; i += stride) {
    // Skipped before the row advances, so that the rows alternate over the labels actually drawn.
    if (g.categoryLabels[i][0] == 0) {
      continue;
    }
    SetTextAnchor(Wrap16(g.plotRect.left + i * w + offset),
                  Wrap16(g.plotRect.bottom + Wrap16(height) * row), QPW_TA_CENTRE, st);
    DrawText(g.categoryLabels[i], kLabelSize, st);
    row = (row + 1) % rows;
  }
}

// Tick marks (line pass) and tick labels (text pass) of the value axis.
void DrawValueAxis(uint16_t flags, const FrameMetrics &fm, FilterState *st) {
  const GraphSection &g = st->section.graph;
  // Both values are divisors below, and without a step or a span there are no ticks to place.
  if (g.tickStep == 0 || g.valueSpan == 0) {
    return;
  }
  // Counts the whole steps in the span: a span of 100 with a step of 30 gives ticks 0 to 3. The
  // cap keeps a tiny step from producing an endless row of ticks.
  int64_t last = int64_t{g.valueSpan} / g.tickStep;
  if (last > kMaxTickIndex) {
    last = kMaxTickIndex;
  }
  const int16_t l = g.plotRect.left;
  const int32_t t = fm.tickLength;
  const int16_t labelHeight = Wrap16((3 * g.yTitle.height) / 4);
  for (int64_t j = 0; j <= last; ++j) {
    // Multiplying before dividing keeps the precision. With bottom 500, plot height 400, span 100
    // and step 25, tick 1 lies 10000 / 100 = 100 above the bottom, at y = 400.
    const int32_t product = Wrap32(int64_t{g.tickStep} * j * fm.plotHeight);
    const int16_t y = Wrap16(g.plotRect.bottom - int64_t{product} / g.valueSpan);
    if ((flags & kFrameLines) != 0) {
      SendLine(l, y, Wrap16(l + t), y, st);
    }
    if ((flags & kFrameTexts) != 0) {
      char text[kNumberTextSize];
      ScaledNumberText(Wrap32(g.axisMin + int64_t{g.tickStep} * j), text, g.scaleExp);
      SetTextAnchor(Wrap16(l - t), Wrap16(y + t / 3), QPW_TA_RIGHT + QPW_TA_BASELINE, st);
      SetFontEscapement(0, st);
      SetFontHeight(labelHeight, st);
      SendFont(st);
      DrawText(text, sizeof text, st);
    }
  }
}

}  // namespace

FrameMetrics ComputeFrameMetrics(uint16_t flags, const GraphSection &g) {
  FrameMetrics fm{};
  const Rect16 &p = g.plotRect;
  fm.plotHeight = static_cast<uint16_t>(p.bottom - p.top);
  fm.span = Wrap32(int64_t{g.axisMax} - g.axisMin);
  // The span divides below, so it must not be 0: an axis from 5 to 5 uses 5, and one from 0 to 0
  // uses 1.
  if (fm.span == 0) {
    fm.span = g.axisMax;
  }
  if (fm.span == 0) {
    fm.span = 1;
  }
  // Finds where the value 0 lies. For an axis from -50 to 150, a plot height of 400 and bottom
  // 500, it is -20000 / 200 = -100, so y = 400; an axis starting at 0 has it on the bottom edge.
  const int32_t product = Wrap32(int64_t{g.axisMin} * fm.plotHeight);
  fm.baselineY = Wrap16(p.bottom + int64_t{product} / fm.span);
  const int32_t width = Wrap16(p.right - p.left);
  const int c = CategoryLimit(g);
  // Points on both edges leave c - 1 gaps: a width of 300 with 4 categories gives 100, against 75
  // for slots. A single category takes the second form, as it has no gap to divide by.
  fm.slotWidth = (flags & kFrameAtPoints) != 0 && c > 1 ? width / (c - 1) : width / c;
  fm.depth = fm.slotWidth / 6;
  fm.tickLength = fm.plotHeight / 30;
  return fm;
}

void DrawFrame(uint16_t flags, FilterState *st) {
  GraphSection &g = st->section.graph;
  SendOutlinePen(1, st);
  SetBrushStyle(QPW_BRUSH_HOLLOW, st);
  SendBrush(st);
  const FrameMetrics fm = ComputeFrameMetrics(flags, g);
  g.baselineY = fm.baselineY;

  const bool texts = (flags & kFrameTexts) != 0;
  if (texts) {
    DrawAxisTitles(st);
    DrawTitles(st);
    if (g.legendTextMax != 0) {
      DrawLegend(st);
    }
  }
  if ((flags & kFrameLines) != 0) {
    DrawFrameLines(fm, st);
  } else if (g.threeD != 0) {
    // Without the line pass, a 3D graph still gets its front bottom edge drawn again, over
    // whatever was drawn since.
    const Rect16 &p = g.plotRect;
    SendLine(p.left, p.bottom, p.right, p.bottom, st);
  }
  if (texts) {
    DrawCategoryLabels(flags, fm, st);
  }
  DrawValueAxis(flags, fm, st);
}

void DrawTitles(FilterState *st) {
  const GraphSection &g = st->section.graph;
  const int mainLength = TitleLength(g.mainTitle);
  const int subLength = TitleLength(g.subTitle);
  if (mainLength == 0 && subLength == 0) {
    return;
  }
  const int32_t frameWidth = Wrap16(static_cast<int16_t>(GetU16(g.drawingFrame, QPW_FRAME_RIGHT)) -
                                    static_cast<int16_t>(GetU16(g.drawingFrame, QPW_FRAME_LEFT)));
  const int16_t mainHeight = FitTitleHeight(mainLength, g.mainTitle.height, frameWidth);
  const int16_t subHeight = FitTitleHeight(subLength, g.subTitle.height, frameWidth);
  SetTextAnchor(g.titleAnchor.x, g.titleAnchor.y, QPW_TA_CENTRE, st);
  if (mainLength != 0) {
    SetFontHeight(mainHeight, st);
    SendFont(st);
    DrawText(g.mainTitle.text, kTitleTextSize, st);
    // The subtitle moves down by the fitted height of the main title; without a main title it
    // takes the anchor itself.
    SetTextAnchor(g.titleAnchor.x, Wrap16(g.titleAnchor.y + mainHeight), QPW_TA_CENTRE, st);
  }
  if (subLength != 0) {
    SetFontHeight(subHeight, st);
    SendFont(st);
    DrawText(g.subTitle.text, kTitleTextSize, st);
  }
}

// Returns the number of entries drawn, or 0 when there are no series or no legend text. The legend
// font and the solid brush style are set even then.
int16_t DrawLegend(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int32_t h = g.legendTextHeight;
  const Rect16 &lg = g.legendRect;
  const int n = SeriesLimit(g);
  SetFontHeight(static_cast<int16_t>(h), st);
  SendFont(st);
  SetBrushStyle(QPW_BRUSH_SOLID, st);

  const int32_t tall = Wrap16(lg.bottom - lg.top);
  const int32_t wide = Wrap16(lg.right - lg.left);
  // A text height of 0 gives one row.
  int32_t rows = h == 0 ? 1 : tall / h - 1;
  rows = rows < 1 ? 1 : rows;
  // A rounded division, with at least one column: a box 100 tall at text height 20 has 100 / 20 -
  // 1 = 4 rows, so 7 series take (7 + 2) / 4 = 2 columns.
  int32_t columns = (n + rows / 2) / rows;
  columns = columns < 1 ? 1 : columns;
  if (g.legendTextMax == 0 || n <= 0) {
    return 0;
  }
  // A box taller than wide ignores the column count and spreads its entries evenly down the
  // height. Otherwise they fill row by row: with 2 columns, entry 3 goes to the second column of
  // the second row.
  const bool oneColumn = tall > wide;
  for (int k = 0; k < n; ++k) {
    Box swatch{};
    if (oneColumn) {
      swatch.x1 = Wrap16(lg.left + h / 6);
      swatch.y1 = Wrap16(lg.top + k * (tall / n) + h / 3);
    } else {
      const int32_t c = wide / columns;
      swatch.x1 = Wrap16(lg.left + (k % columns) * c + h / 3);
      swatch.y1 = Wrap16(lg.top + (k / columns) * ((5 * h) / 4) + h / 2);
    }
    swatch.x2 = Wrap16(swatch.x1 + h / 2);
    swatch.y2 = Wrap16(swatch.y1 + h / 2);
    SetSeriesBrush(k, st);
    SendBrush(st);
    DrawMarker(swatch, g.series[k].markerStyle, static_cast<uint16_t>(k), st);
    // In a single column the label stands below its swatch, starting at the same left edge; in
    // rows it stands to the right.
    if (oneColumn) {
      SetTextAnchor(Wrap16(lg.left + h / 6), Wrap16(swatch.y1 + h), QPW_TA_LEFT + QPW_TA_TOP, st);
    } else {
      SetTextAnchor(Wrap16(swatch.x2 + h / 3), swatch.y1, QPW_TA_LEFT + QPW_TA_TOP, st);
    }
    DrawText(g.legendLabels[k], kLabelSize, st);
  }
  return static_cast<int16_t>(n);
}

}  // namespace qpw
