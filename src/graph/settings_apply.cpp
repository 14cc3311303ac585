/*
 * Turns converted settings into the geometry, scale and styles of the graph section. ApplySettings
 * runs the steps in a fixed order, because each builds on section fields set by the ones before:
 * the plot area comes first, then the text heights, then the title anchors and the legend placed
 * around the plot. A placement stored with the graph is used when it passes the checks, and
 * otherwise a place is computed from the plot area and the text heights.
 */
#include "graph/settings_apply.h"

#include <cmath>

#include "graph/drawing_frame.h"
#include "graph/number_text.h"

namespace qpw {
namespace {

constexpr int16_t kPlotInset = 600;
constexpr uint16_t kSolidPattern = 154;

// Coordinates are 16-bit: sums wrap.
int16_t Sum16(int32_t a, int32_t b) {
  return static_cast<int16_t>(a + b);
}

// Graph types whose y-axis title always takes its automatic place.
bool HasFixedYTitle(uint32_t graphType) {
  switch (graphType) {
    case 9:
    case 25:
    case 26:
    case 28:
    case 33:
    case 34:
      return true;
    default:
      return false;
  }
}

// A stored placement is used when it is given, not automatic, and valid.
bool UsesStoredPlace(uint16_t flags, const Rect16 &rect) {
  return (flags & kFlagPositionGiven) != 0 && (flags & kFlagAutoPosition) == 0 && RectIsValid(rect);
}

// The power of ten that brings a manual scale's span and step into
// [1, 10^6]. A span or step that is 0, or not finite, does not steer the
// search, which stops at its bounds in any case.
int32_t ManualScaleExponent(double span, double step) {
  // A zero span could never reach 1 however large the exponent, so it is left out of the tests.
  const bool spanCounts = std::isfinite(span) && span != 0.0;
  const bool stepCounts = std::isfinite(step) && step != 0.0;
  int32_t e = 0;
  // Span 0.5 with step 0.25 stops at e = 1, where they are 5 and 2.5.
  while (e < kExponentBound && ((spanCounts && span * PowerOfTen(e) < 1.0) ||
                                (stepCounts && std::fabs(step * PowerOfTen(e)) < 1.0))) {
    ++e;
  }
  // Runs second, so the upper limit wins when both cannot be met: span 5e7 with step 1 ends at e =
  // -2, which leaves the step at 0.01.
  while (e > -kExponentBound && ((spanCounts && span * PowerOfTen(e) > 1e6) ||
                                 (stepCounts && std::fabs(step * PowerOfTen(e)) > 1e6))) {
    --e;
  }
  return e;
}

// Chooses between automatic and manual scale; the automatic flag wins over the manual one. A
// manual scale is stored as integers multiplied by 10^scaleExp, so a maximum of 0.5 with e = 1
// becomes 5.
void ApplyScale(const ConvertedSettings *converted, GraphSection &g) {
  g.scaleExp = 0;
  if ((converted->autoScaleFlags & 1u) != 0 || (converted->scaleFlags & 1u) == 0) {
    g.autoScale = 1;
    g.axisMax = 0;
    g.axisMin = 0;
    g.tickStep = 0;
    return;
  }
  const double max = converted->scaleMaximum;
  const double min = converted->scaleMinimum;
  const double step = converted->scaleStep;
  const int32_t e = ManualScaleExponent(std::fabs(max - min), step);
  const double power = PowerOfTen(e);
  g.scaleExp = e;
  g.axisMax = TruncateToInt32(max * power);
  g.axisMin = TruncateToInt32(min * power);
  g.tickStep = TruncateToInt32(step * power);
  // A stored step of 0, or one that the exponent made smaller than 1, is replaced by a fifth of
  // the span.
  if (g.tickStep == 0) {
    g.tickStep = TruncateToInt32((max - min) * power * 0.2);
  }
}

// Needs the plot area, both axis title heights and legendTextHeight already set, since the
// automatic places are measured from them.
void ApplyLegend(const ConvertedSettings *converted, FilterState *st) {
  GraphSection &g = st->section.graph;
  const Rect16 &plot = g.plotRect;
  Rect16 &legend = g.legendRect;
  if ((converted->legendFlags & kFlagAutoPosition) != 0) {
    if (converted->legendPlacement == 0) {
      legend.left = plot.left;
      legend.right = plot.right;
      // Below the plot and as wide as it. With both text heights at 60 the gap is 90 and the
      // legend is 210 high.
      legend.top = Sum16(plot.bottom, (3 * g.xTitle.height) / 2);
      legend.bottom = Sum16(legend.top, (7 * g.legendTextHeight) / 2);
    } else {
      // Right of the plot and as high as it, three text heights wide.
      legend.left = Sum16(plot.right, g.yTitle.height);
      legend.right = Sum16(legend.left, 3 * g.legendTextHeight);
      legend.top = plot.top;
      legend.bottom = plot.bottom;
    }
  } else if ((converted->legendFlags & kFlagPositionGiven) != 0 &&
             RectIsValid(converted->legendRect)) {
    legend = converted->legendRect;
    g.legendTextMax = -1;
  } else {
    // No legend; the other edges keep their values.
    legend.left = 0;
  }
  ExtendFrame(legend, st);
}

}  // namespace

// Equal edges fail too, so a rectangle left at all zeros counts as not placed.
bool RectIsValid(const Rect16 &rect) {
  return rect.right > rect.left && rect.top < rect.bottom;
}

void ApplyTitle(const ConvertedTitle *title, TextBlock *block) {
  if (title->text[0] == '\0') {
    // Clears a text left from earlier settings but leaves the height, which ApplySettings relies
    // on for the axis titles.
    block->text[0] = '\0';
    return;
  }
  block->height = static_cast<int16_t>(5 * title->fontSize);
  int n = 0;
  while (n < kTitleTextSize - 1 && title->text[n] != '\0') {
    block->text[n] = title->text[n];
    ++n;
  }
  block->text[n] = '\0';
}

void ApplySettings(const ConvertedSettings *converted, FilterState *st) {
  GraphSection &g = st->section.graph;
  // Keeps the low seven bits: 130 becomes type 2.
  const uint32_t graphType = converted->graphType & 127u;
  g.graphType = static_cast<int16_t>(graphType);
  // ApplyScale only ever sets this to 1, so it is cleared first.
  g.autoScale = 0;

  const ConvertedTitle *titles = converted->titles;
  if (UsesStoredPlace(converted->plotFlags, converted->plotRect)) {
    g.plotRect = converted->plotRect;
  } else {
    // The frame is read before ExtendFrame below can change it. A frame from 0 to 5000 gives plot
    // edges at 600 and 4400.
    const Rect16 frame = FrameRect(st);
    g.plotRect = Rect16{Sum16(frame.left, kPlotInset), Sum16(frame.top, kPlotInset),
                        Sum16(frame.right, -kPlotInset), Sum16(frame.bottom, -kPlotInset)};
  }
  ExtendFrame(g.plotRect, st);

  ApplyScale(converted, g);

  // Set ahead of ApplyTitle so that an axis title without text still has a height for the legend
  // to use. For the x axis that is the category font's height, replaced only when the x title has
  // text.
  g.yTitle.height = static_cast<int16_t>(5 * titles[kYTitle].fontSize);
  g.xTitle.height = static_cast<int16_t>(5 * converted->categoryFontSize);
  ApplyTitle(&titles[kMainTitle], &g.mainTitle);
  ApplyTitle(&titles[kSubTitle], &g.subTitle);

  const Rect16 &plot = g.plotRect;
  const ConvertedTitle &main = titles[kMainTitle];
  if (UsesStoredPlace(main.flags, main.rect)) {
    g.titleAnchor =
        Point16{static_cast<int16_t>(Sum16(main.rect.left, main.rect.right) / 2), main.rect.bottom};
  } else {
    // Leaves 4/3 of each title height plus 80 above the plot: top 1000 with heights 90 and 60
    // gives 1000 - 120 - 80 - 80 = 720.
    const int32_t y = plot.top - (4 * g.mainTitle.height) / 3 - (4 * g.subTitle.height) / 3 - 80;
    g.titleAnchor =
        Point16{static_cast<int16_t>(Sum16(plot.left, plot.right) / 2), static_cast<int16_t>(y)};
  }

  ApplyTitle(&titles[kXTitle], &g.xTitle);
  ApplyTitle(&titles[kYTitle], &g.yTitle);
  const ConvertedTitle &yTitle = titles[kYTitle];
  if (!HasFixedYTitle(graphType) && UsesStoredPlace(yTitle.flags, yTitle.rect)) {
    g.yTitleAnchor = Point16{yTitle.rect.right,
                             static_cast<int16_t>(Sum16(yTitle.rect.top, yTitle.rect.bottom) / 2)};
  } else {
    g.yTitleAnchor = Point16{0, static_cast<int16_t>(Sum16(plot.top, plot.bottom) / 2)};
  }

  g.pieLabelMode = converted->pieLabelMode;
  g.legendTextHeight = static_cast<uint8_t>(5 * converted->legendFontSize);
  ApplyLegend(converted, st);

  // The fixed size of 50 equals that of a 10-point font.
  g.markerSize =
      converted->markerSwitch != 0 ? static_cast<int16_t>(5 * converted->markerFontSize) : 50;

  // Fills every series record, however many series the graph has.
  for (int i = 0; i < kMaxSeries; ++i) {
    const ConvertedSeries &from = converted->series[i];
    SeriesRec &series = g.series[i];
    series.markerStyle = from.markerStyle;
    series.fillColour = from.fillColour;
    series.lineStyle = from.lineStyle;
    series.edgeColour = from.edgeColour;
    // Patterns 0 and 1 both become the solid one; others keep their low byte.
    series.fillPattern =
        from.fillPattern <= 1 ? kSolidPattern : static_cast<uint16_t>(from.fillPattern & 0xFFu);
  }
}

}  // namespace qpw
