/*
 * Draws small stacked bar graphs in a DrawSession and compares the recorded calls with a Stream
 * worked out by hand. Each test gives the session its cells, lays out the plot with SmallPlot,
 * ties each series to a column and a range of rows with SetSeries, and then calls DrawGraph.
 * TakeBrief hands over the calls; where only some kinds matter, Select keeps those and drops the
 * rest.
 */
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "graph/graph_section.h"

namespace qpwtest {
namespace {

constexpr int16_t kStackedBarGraph = 6;

// Bars go point by point and, within a point, series by series, though the cells come column by
// column. Values above and below zero stack apart: at the first point 3 rises from 400 to 310 and
// 4 goes on to 190; at the second -2 hangs down to 460 and 5 starts again at 400, up to 250.
TEST(DrawStackedBars, FlatStream) {
  DrawSession s({qpwb::Int(1, 1, 3), qpwb::Int(1, 2, -2), qpwb::Int(2, 1, 4), qpwb::Int(2, 2, 5)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kStackedBarGraph, 2);
  SetSeries(g, 0, 1, 1, 2, 0x0000FF);
  SetSeries(g, 1, 2, 1, 2, 0x00FF00);
  qpw::DrawGraph(s.state());
  // w 300, b 200, m 50, G -300: one unit is 30 high.
  const Stream want = Stream()
                          .Font(50)
                          .SmallPlotAxes()
                          .Brush(0, 0x0000FF, 0)
                          .Rect(150, 400, 350, 310)
                          .Brush(0, 0x00FF00, 0)
                          .Rect(150, 310, 350, 190)
                          .Brush(0, 0x0000FF, 0)
                          .Rect(450, 400, 650, 460)
                          .Brush(0, 0x00FF00, 0)
                          .Rect(450, 400, 650, 250)
                          .FrameStart(0x00FF00, 0)
                          .Font(30)
                          .SmallPlotValueLabels()
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

TEST(DrawStackedBars, ThreeDStack) {
  DrawSession s({qpwb::Int(1, 1, 3), qpwb::Int(2, 1, -2), qpwb::Int(3, 1, 4)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kStackedBarGraph, 1);
  // Set after SmallPlot, which was given kStackedBarGraph, so that DrawGraph sees 13.
  g.graphType = 13;
  SetSeries(g, 0, 1, 1, 1, 0x0000FF);
  SetSeries(g, 1, 2, 1, 1, 0x00FF00);
  SetSeries(g, 2, 3, 1, 1, 0xFF0000);
  qpw::DrawGraph(s.state());
  // w 600, d 100, b 400 - 400 / 6 = 334, m 133; the plot top moves up to 0,
  // so G is -400. Series 2 rises from the top of series 0 and gives the top face.
  EXPECT_EQ(g.plotRect.top, 0);
  // A unit is 40 high here: 3 spans 400 to 280, and 4 goes on to 120. Side and top faces are the
  // front edges moved by d, 100 right and 100 up.
  const Stream want = Stream()
                          .Brush(1, 0, 0)
                          .Rect(200, -100, 800, 300)
                          .Brush(0, 0x0000FF, 0)
                          .Rect(233, 400, 567, 280)
                          .Polygon({{567, 400}, {567, 280}, {667, 180}, {667, 300}})
                          .Brush(0, 0x00FF00, 0)
                          .Rect(233, 400, 567, 480)
                          .Polygon({{567, 400}, {567, 480}, {667, 380}, {667, 300}})
                          .Brush(0, 0xFF0000, 0)
                          .Rect(233, 280, 567, 120)
                          .Polygon({{567, 280}, {567, 120}, {667, 20}, {667, 180}})
                          .Brush(0, 0xFF0000, 0)
                          .Polygon({{233, 120}, {567, 120}, {667, 20}, {333, 20}})
                          .Brush(1, 0xFF0000, 0);
  EXPECT_EQ(
      Select(s.TakeBrief(), {"Brush", "Rectangle", "PolygonBegin", "PolygonPoints", "PolygonEnd"}),
      want.lines());
}

TEST(DrawStackedBars, TheScanDoesNotGoBack) {
  // Series 0 lies in column 5, after series 1's column 2 in the file: once
  // series 0 has its point no cell is left for series 1.
  DrawSession s({qpwb::Int(2, 1, 4), qpwb::Int(5, 1, 3)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kStackedBarGraph, 1);
  SetSeries(g, 0, 5, 1, 1, 0x0000FF);
  SetSeries(g, 1, 2, 1, 1, 0x00FF00);
  qpw::DrawGraph(s.state());
  // The first rectangle is the plot's; the second is series 0, 3 units of 30. A bar for series 1
  // would have gone on from 310 to 190.
  EXPECT_EQ(Select(s.TakeBrief(), {"Rectangle"}),
            Stream().Rect(100, 100, 700, 400).Rect(200, 400, 600, 310).lines());
}

}  // namespace
}  // namespace qpwtest
