/*
 * Checks where bars land and in what order their drawing calls go out. Each test puts cells into a
 * DrawSession, sets the plot and the series that read those cells, runs the whole DrawGraph and
 * compares the recorded stream or its rectangles. In the comments w is the slot width of a
 * category, b the bar width, m the margin before the first bar, d the depth and H the plot height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "draw_fixture.h"
#include "graph/graph_section.h"

namespace qpwtest {
namespace {

constexpr int16_t kBarGraph = 1;

// The plot is 300 high for an axis of 0 to 10, so a unit is 30: the value 4 tops out at 400 - 120
// = 280, and -2 reaches down to 460. Bars go out series by series, not category by category;
// series 1 starts one bar width further right, at 250.
TEST(DrawBars, FlatStream) {
  DrawSession s({qpwb::Int(1, 1, 4), qpwb::Int(1, 2, 10), qpwb::Int(2, 1, 5), qpwb::Int(2, 2, -2)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kBarGraph, 2);
  SetSeries(g, 0, 1, 1, 2, 0x0000FF);
  SetSeries(g, 1, 2, 1, 2, 0x00FF00);
  // A patterned bar is wrapped in Hatch(2) and Hatch(1) and uses brush style 2. The frame that
  // follows still carries the last series' colour and pattern.
  g.series[1].fillPattern = 3;
  std::strcpy(g.categoryLabels[0], "A");
  std::strcpy(g.categoryLabels[1], "B");
  qpw::DrawGraph(s.state());
  // w 300, b (300 - 100) / 2 = 100, m (300 - 200) / 2 = 50, baseline 400.
  const Stream want = Stream()
                          .Font(50)
                          .SmallPlotAxes()
                          .Brush(0, 0x0000FF, 0)
                          .Rect(150, 400, 250, 280)
                          .Brush(0, 0x0000FF, 0)
                          .Rect(450, 400, 550, 100)
                          .Hatch(2)
                          .Brush(2, 0x00FF00, 3)
                          .Rect(250, 400, 350, 250)
                          .Hatch(1)
                          .Hatch(2)
                          .Brush(2, 0x00FF00, 3)
                          .Rect(550, 400, 650, 460)
                          .Hatch(1)
                          .FrameStart(0x00FF00, 3)
                          .Font(30)
                          .Text(250, 400, 6, "A")
                          .Text(550, 400, 6, "B")
                          .SmallPlotValueLabels()
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

TEST(DrawBars, ThreeDStream) {
  DrawSession s({qpwb::Int(1, 1, 4), qpwb::Int(1, 2, -2)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kBarGraph, 2);
  // Set after SmallPlot, which was given the flat bar type.
  g.graphType = 11;
  SetSeries(g, 0, 1, 1, 2, 0x0000FF);
  qpw::DrawGraph(s.state());
  // w 300, d 50, b 200 then 200 - 200 / 2 = 100, m 100; the plot top moves
  // down to 150, so H is 250.
  EXPECT_EQ(g.plotRect.top, 150);
  // A unit is now 250 / 10 = 25, so 4 gives a top of 300 and -2 a lower end of 450. Each bar is a
  // front rectangle plus an upper and a right face, shifted by 50 right and up. For the negative
  // bar the upper face lies at the baseline, 400.
  const Stream want = Stream()
                          .Font(50)
                          .FrameStart(0, 0)
                          .Line(100, 400, 700, 400)
                          .Line(100, 400, 700, 400)
                          .Rect(150, 100, 750, 350)
                          .Line(150, 100, 100, 150)
                          .Line(100, 400, 100, 150)
                          .Line(100, 400, 150, 350)
                          .Line(100, 400, 700, 400)
                          .Line(750, 350, 700, 400)
                          .Line(100, 400, 108, 400)
                          .Line(100, 275, 108, 275)
                          .Line(100, 150, 108, 150)
                          .Brush(0, 0x0000FF, 0)
                          .Rect(200, 400, 300, 300)
                          .Polygon({{200, 300}, {300, 300}, {350, 250}, {250, 250}})
                          .Polygon({{300, 400}, {300, 300}, {350, 250}, {350, 350}})
                          .Brush(0, 0x0000FF, 0)
                          .Rect(500, 400, 600, 450)
                          .Polygon({{500, 400}, {600, 400}, {650, 350}, {550, 350}})
                          .Polygon({{600, 450}, {600, 400}, {650, 350}, {650, 400}})
                          .FrameStart(0x0000FF, 0)
                          .Line(100, 400, 700, 400)
                          .Font(25)
                          .Font(30)
                          .Text(92, 402, 26, "0")
                          .Font(30)
                          .Text(92, 277, 26, "5")
                          .Font(30)
                          .Text(92, 152, 26, "10")
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

// One bar to place: the series index doubles as the column of its single cell, and the row picks
// the category.
struct BarPlace {
  int16_t plotRight;
  int16_t categories;
  int16_t seriesCount;
  int series;
  uint16_t row;  // the point's category
  Lines rectangle;
};

TEST(DrawBars, Placement) {
  // The value 25 on a plot 1300 high with 100 units gives the top 1400 - 325 = 1075. In the narrow
  // case 16 series need a slot of 16, so the bar starts at 100 + 3 x 16 + 5 = 153, beyond the
  // plot's right edge.
  const BarPlace cases[] = {
      // w 500, b (500 - 166) / 3 = 111, m (500 - 333) / 2 = 83: bar 1 of
      // category 2 starts at 100 + 1000 + 111 + 83.
      {2100, 4, 3, 1, 2, Stream().Rect(1294, 1400, 1405, 1075).lines()},
      // A slot narrower than the series: b 1 and the slot width becomes n.
      {110, 1, 16, 5, 3, Stream().Rect(153, 1400, 154, 1075).lines()},
  };
  for (const BarPlace &c : cases) {
    DrawSession s({qpwb::Int(static_cast<uint8_t>(c.series), c.row, 25)});
    qpw::GraphSection &g = s.graph();
    g.plotRect.right = c.plotRight;
    g.categoryCount = c.categories;
    for (int i = 0; i < c.seriesCount; ++i) {
      // All series cover rows 0 to 63 of their own column, so only the one with the cell draws a
      // bar.
      SetSeries(g, i, static_cast<uint8_t>(i), 0, 63, 0x0000FF);
    }
    qpw::DrawGraph(s.state());
    Lines rects = Select(s.TakeBrief(), {"Rectangle"});
    ASSERT_EQ(rects.size(), 2u);  // the plot outline and the bar
    EXPECT_EQ(Lines{rects[1]}, c.rectangle) << c.plotRight;
  }
}

// Truncation goes toward zero, so -0.35 gives 410.5 and then 410. For 1e300 the top saturates at
// -2147483648, whose low 16 bits are 0.
TEST(DrawBars, TopValues) {
  struct Case {
    double value;
    int16_t top;
  };
  const Case cases[] = {
      // 400 - 300 x 0.35 / 10 = 389.5, truncated once (not 400 - trunc(10.5)).
      {0.35, 389},
      {-0.35, 410},
      // Beyond the i32 range the top saturates, then wraps to 16 bits; a value
      // that is not finite counts as 0 there.
      {1e300, 0},
      {HUGE_VAL, 0},
      {std::nan(""), 0},
  };
  for (const Case &c : cases) {
    DrawSession s({qpwb::Float(1, 1, c.value)});
    qpw::GraphSection &g = s.graph();
    SmallPlot(g, kBarGraph, 2);
    SetSeries(g, 0, 1, 1, 2, 0x0000FF);
    qpw::DrawGraph(s.state());
    const Lines rects = Select(s.TakeBrief(), {"Rectangle"});
    ASSERT_EQ(rects.size(), 2u);
    // A single series gets b 200 and m 50, hence the sides 150 and 350.
    EXPECT_EQ(rects[1], Stream().Rect(150, 400, 350, c.top).lines()[0]) << c.value;
  }
}

}  // namespace
}  // namespace qpwtest
