/*
 * Checks the geometry and the drawing stream of a graph's frame, titles and legend. The metrics
 * test passes a bare section to a pure calculation; the others change fields of a DrawSession's
 * graph, call one drawing function on its state and compare the recorded calls with a Stream built
 * by hand. Taking the record empties it, so a test can draw several times and look at each result
 * alone. Select narrows a record to the named operations where the rest doesn't matter.
 */
#include "graph/axes_legend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw_fixture.h"
#include "graph/draw_output.h"

namespace qpwtest {
namespace {

// One plot rectangle, axis and category count, with the metrics they must give. The values in want
// stand in the order height, span, baseline, slot width, depth, tick length.
struct MetricsCase {
  const char *name;
  qpw::Rect16 plot;
  int32_t axisMin;
  int32_t axisMax;
  int16_t categories;
  uint16_t flags;
  qpw::FrameMetrics want;
};

// The baseline is the plot bottom plus axisMin x height / span: for -40..40 that is 1400 - 40 x
// 1300 / 80 = 750. Flags 1 divide the width by the categories, 2300 / 5 = 460; flags 17 divide it
// by the gaps between them, 2300 / 4 = 575, and a single category keeps the full width. Depth is a
// sixth of the slot and tick length a thirtieth of the height. The upside-down plot's height of
// -1300 wraps to 64236 as an unsigned 16-bit value.
TEST(FrameMetrics, DerivedValues) {
  const qpw::Rect16 plot{100, 100, 2400, 1400};
  const MetricsCase cases[] = {
      {"axis from 0", plot, 0, 100, 1, 1, {1300, 100, 1400, 2300, 383, 43}},
      {"empty axis", plot, 0, 0, 1, 1, {1300, 1, 1400, 2300, 383, 43}},
      {"axis -40..40", plot, -40, 40, 1, 1, {1300, 80, 750, 2300, 383, 43}},
      {"flat axis at 5", plot, 5, 5, 1, 1, {1300, 5, 2700, 2300, 383, 43}},
      {"one category at points", plot, 0, 100, 1, 17, {1300, 100, 1400, 2300, 383, 43}},
      {"five categories at points", plot, 0, 100, 5, 17, {1300, 100, 1400, 575, 95, 43}},
      {"five categories in slots", plot, 0, 100, 5, 1, {1300, 100, 1400, 460, 76, 43}},
      {"upside-down plot",
       {100, 1400, 2400, 100},
       0,
       100,
       1,
       1,
       {64236, 100, 100, 2300, 383, 2141}},
      // axisMin x H wraps at 32 bits: -2600000000 becomes 1694967296.
      {"32-bit product", plot, -2000000, 0, 1, 1, {1300, 2000000, 2247, 2300, 383, 43}},
  };
  for (const MetricsCase &c : cases) {
    qpw::GraphSection g{};
    g.plotRect = c.plot;
    g.axisMin = c.axisMin;
    g.axisMax = c.axisMax;
    g.categoryCount = c.categories;
    const qpw::FrameMetrics m = qpw::ComputeFrameMetrics(c.flags, g);
    EXPECT_EQ(m.plotHeight, c.want.plotHeight) << c.name;
    EXPECT_EQ(m.span, c.want.span) << c.name;
    EXPECT_EQ(m.baselineY, c.want.baselineY) << c.name;
    EXPECT_EQ(m.slotWidth, c.want.slotWidth) << c.name;
    EXPECT_EQ(m.depth, c.want.depth) << c.name;
    EXPECT_EQ(m.tickLength, c.want.tickLength) << c.name;
  }
}

TEST(DrawFrame, AxisTitlesAndFontReset) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  // Step 0 yields no ticks, so no value labels mix with the titles.
  g.tickStep = 0;
  // The category title is centred at (100 + 2400) / 2 = 1250, one text height of 40 below the plot
  // bottom; the value title sits at mid-height, (100 + 1400) / 2 = 750.
  std::strcpy(g.xTitle.text, "X");
  std::strcpy(g.yTitle.text, "Y");
  qpw::DrawFrame(qpw::kFrameTexts, s.state());
  // DrawFrame also stores the baseline in the section.
  EXPECT_EQ(g.baselineY, 1400);
  // The value-axis title alone goes out with escapement 900.
  EXPECT_EQ(s.TakeBrief(), Stream()
                               .FrameStart(0, 0)
                               .Font(40)
                               .Text(1250, 1440, 6, "X")
                               .Font(40, 900)
                               .Text(0, 750, 6, "Y")
                               .Font(30)
                               .lines());
}

// The back wall is the plot rectangle moved right and up by the depth, so its left edge is 100 +
// 383 = 483 and its bottom 1400 - 383 = 1017. The zero line is drawn on the front, along the back
// wall at 750 - 383 = 367, and joined at both ends.
TEST(DrawFrame, ThreeDBoxWithZeroLine) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  g.threeD = 1;
  g.axisMin = -50;
  g.axisMax = 50;
  g.tickStep = 0;
  g.legendTextMax = 1;
  qpw::DrawFrame(qpw::kFrameLines, s.state());
  // Z 750, d 383; the legend box moves right by 3d = 1149.
  EXPECT_EQ(s.TakeBrief(), Stream()
                               .FrameStart(0, 0)
                               .Line(100, 750, 2400, 750)
                               .Line(100, 1400, 2400, 1400)
                               .Rect(483, -283, 2783, 1017)
                               .Line(483, -283, 100, 100)
                               .Line(100, 1400, 100, 100)
                               .Line(100, 1400, 483, 1017)
                               .Line(100, 1400, 2400, 1400)
                               .Line(2783, 1017, 2400, 1400)
                               .Line(483, 367, 2783, 367)
                               .Line(2400, 750, 2783, 367)
                               .Line(100, 750, 483, 367)
                               .Rect(1249, 1460, 3549, 1600)
                               .lines());
}

// A positive step puts ticks on both ends of the axis: span 100 and step 25 give 100 / 25 + 1 = 5.
// A step larger than the span leaves just the first tick, a zero or negative step draws none, and
// a tiny step stops at QPW_MAX_TICKS.
TEST(DrawFrame, TickCount) {
  struct TickCase {
    int32_t span;
    int32_t step;
    size_t ticks;
  };
  const TickCase cases[] = {
      {100, 25, 5}, {100, 0, 0}, {100, -25, 0}, {1000000, 1, QPW_MAX_TICKS}, {99, 100, 1}};
  for (const TickCase &c : cases) {
    DrawSession s({});
    s.graph().valueSpan = c.span;
    s.graph().axisMax = c.span;
    s.graph().tickStep = c.step;
    qpw::DrawFrame(qpw::kFrameLines, s.state());
    // The zero line and the bottom line come before the ticks.
    EXPECT_EQ(Select(s.TakeBrief(), {"Line"}).size(), 2 + c.ticks) << c.span << "/" << c.step;
  }
}

struct LabelCase {
  const char *name;
  int16_t plotRight;
  int16_t categories;
  int emptyLabel;  // index of an empty label, or -1
  Lines texts;
};

// A label counts as 12 x 40 / 2 = 240 wide. In slots of 60 that spans four, so the labels drawn
// are 240 apart, starting at the first slot's centre, 100 + 30 = 130. In slots of 100 all labels
// appear, alternating between two rows 40 apart. The row changes only after a label is drawn, so
// the one after an empty label takes the row the empty one would have had.
TEST(DrawFrame, CategoryLabels) {
  // Font height 3 x 54 / 4 = 40; labels of 12 characters.
  const LabelCase cases[] = {
      {"slots 60 wide: every 4th", 700, 10, -1,
       Stream()
           .Text(130, 1400, 6, "ABCDEFGHIJKL")
           .Text(370, 1400, 6, "ABCDEFGHIJKL")
           .Text(610, 1400, 6, "ABCDEFGHIJKL")
           .lines()},
      {"slots 100 wide: two rows", 700, 6, -1,
       Stream()
           .Text(150, 1400, 6, "ABCDEFGHIJKL")
           .Text(250, 1440, 6, "ABCDEFGHIJKL")
           .Text(350, 1400, 6, "ABCDEFGHIJKL")
           .Text(450, 1440, 6, "ABCDEFGHIJKL")
           .Text(550, 1400, 6, "ABCDEFGHIJKL")
           .Text(650, 1440, 6, "ABCDEFGHIJKL")
           .lines()},
      {"an empty label keeps the row", 700, 6, 2,
       Stream()
           .Text(150, 1400, 6, "ABCDEFGHIJKL")
           .Text(250, 1440, 6, "ABCDEFGHIJKL")
           .Text(450, 1400, 6, "ABCDEFGHIJKL")
           .Text(550, 1440, 6, "ABCDEFGHIJKL")
           .Text(650, 1400, 6, "ABCDEFGHIJKL")
           .lines()},
      {"slots 0 wide: one row", 103, 4, -1,
       Stream()
           .Text(100, 1400, 6, "ABCDEFGHIJKL")
           .Text(100, 1400, 6, "ABCDEFGHIJKL")
           .Text(100, 1400, 6, "ABCDEFGHIJKL")
           .Text(100, 1400, 6, "ABCDEFGHIJKL")
           .lines()},
  };
  for (const LabelCase &c : cases) {
    DrawSession s({});
    qpw::GraphSection &g = s.graph();
    // The plot starts at 100, so a right edge of 700 leaves 600 for the slots, and 103 leaves 3 /
    // 4 = 0 for each of four.
    g.plotRect.right = c.plotRight;
    g.categoryCount = c.categories;
    g.xTitle.height = 54;
    g.tickStep = 0;
    for (int i = 0; i < c.categories; ++i) {
      std::strcpy(g.categoryLabels[i], i == c.emptyLabel ? "" : "ABCDEFGHIJKL");
    }
    qpw::DrawFrame(qpw::kFrameTexts, s.state());
    EXPECT_EQ(Select(s.TakeBrief(), {"Text"}), c.texts) << c.name;
  }
}

TEST(DrawTitles, ShrinkToTheFrame) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  // 39 x 200 / 2 = 3900 exceeds the frame's 3500: 2 x (3500 / 39) = 178.
  const std::string title(39, 'T');
  std::strcpy(g.mainTitle.text, title.c_str());
  g.mainTitle.height = 200;
  // The subtitle hangs below the main title's reduced height: 20 + 178 = 198.
  std::strcpy(g.subTitle.text, "Sub");
  g.subTitle.height = 60;
  qpw::DrawTitles(s.state());
  EXPECT_EQ(s.TakeBrief(),
            Stream().Font(178).Text(1250, 20, 6, title).Font(60).Text(1250, 198, 6, "Sub").lines());
  // Without a main title the subtitle moves up to the first line at 20; with both empty not even a
  // font goes out.
  g.mainTitle.text[0] = 0;
  qpw::DrawTitles(s.state());
  EXPECT_EQ(s.TakeBrief(), Stream().Font(60).Text(1250, 20, 6, "Sub").lines());
  g.subTitle.text[0] = 0;
  qpw::DrawTitles(s.state());
  EXPECT_TRUE(s.TakeBrief().empty());
}

TEST(DrawLegend, GridOfOneColumn) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  g.legendRect = qpw::Rect16{100, 1500, 1100, 1800};
  g.legendTextHeight = 50;
  g.legendTextMax = 2;
  g.seriesCount = 5;
  // The pen is sent ahead and its record dropped, so the comparison below starts with DrawLegend's
  // own calls.
  qpw::SendOutlinePen(1, s.state());
  s.Take();
  EXPECT_EQ(qpw::DrawLegend(s.state()), 5);
  // rows 5, columns (5 + 2) / 5 = 1: entries 62 apart, labels right of the swatch.
  const uint32_t fills[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x0000FF};
  Stream want;
  want.Font(50);
  for (int k = 0; k < 5; ++k) {
    const int y1 = 1525 + 62 * k;
    // The swatch side is half the text height, 50 / 2 = 25.
    want.Brush(0, fills[k], 0).Pen(0, 1, 0).Brush(0, fills[k], 0).Rect(116, y1, 141, y1 + 25);
  }
  EXPECT_EQ(s.TakeBrief(), want.lines());

  // The label starts as far right of the swatch as the swatch does from the box: 141 + 16 = 157.
  std::strcpy(g.legendLabels[0], "North");
  g.seriesCount = 1;
  qpw::DrawLegend(s.state());
  EXPECT_EQ(Select(s.TakeBrief(), {"Text"}), Stream().Text(157, 1525, 0, "North").lines());
}

// The box is 200 wide and 1300 high, so the three entries share its height, 1300 / 3 = 433 each.
TEST(DrawLegend, OneColumnWhenTallerThanWide) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  g.legendRect = qpw::Rect16{2500, 100, 2700, 1400};
  g.legendTextMax = -1;
  g.seriesCount = 3;
  std::strcpy(g.legendLabels[0], "A");
  std::strcpy(g.legendLabels[1], "B");
  std::strcpy(g.legendLabels[2], "C");
  qpw::DrawLegend(s.state());
  // h 40: swatches at x 2506..2526, y 113 + k x 433; labels one height below.
  EXPECT_EQ(Select(s.TakeBrief(), {"Rectangle", "Text"}), Stream()
                                                              .Rect(2506, 113, 2526, 133)
                                                              .Text(2506, 153, 0, "A")
                                                              .Rect(2506, 546, 2526, 566)
                                                              .Text(2506, 586, 0, "B")
                                                              .Rect(2506, 979, 2526, 999)
                                                              .Text(2506, 1019, 0, "C")
                                                              .lines());
}

// Both entries share the row at 1460 and split the width of 2300, which puts the second label at
// 100 + 1150 = 1250.
TEST(DrawLegend, TextHeightZeroGivesOneRow) {
  DrawSession s({});
  qpw::GraphSection &g = s.graph();
  g.legendTextHeight = 0;
  g.legendTextMax = 1;
  g.seriesCount = 2;
  std::strcpy(g.legendLabels[0], "A");
  std::strcpy(g.legendLabels[1], "B");
  EXPECT_EQ(qpw::DrawLegend(s.state()), 2);
  EXPECT_EQ(Select(s.TakeBrief(), {"Text"}),
            Stream().Text(100, 1460, 0, "A").Text(1250, 1460, 0, "B").lines());
}

TEST(DrawLegend, NothingWithoutSeries) {
  DrawSession s({});
  s.graph().legendTextMax = 3;
  // A negative count is treated as no series: the result is 0, and only the legend font is sent.
  s.graph().seriesCount = -1;
  EXPECT_EQ(qpw::DrawLegend(s.state()), 0);
  EXPECT_EQ(s.TakeBrief(), Stream().Font(40).lines());
}

}  // namespace
}  // namespace qpwtest
