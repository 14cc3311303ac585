#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "graph/graph_section.h"

namespace qpwtest {
namespace {

constexpr uint32_t kBlack = QPW_COLOUR_BLACK;
constexpr int16_t kAreaGraph = 3;

TEST(DrawAreas, TwoStackedSeriesStream) {
  DrawSession s({qpwb::Int(1, 1, 1), qpwb::Int(1, 2, 2), qpwb::Int(1, 3, 3), qpwb::Int(2, 1, 1),
                 qpwb::Int(2, 2, 1), qpwb::Int(2, 3, 1)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, kAreaGraph, 3);
  SetSeries(g, 0, 1, 1, 3, 0x0000FF);
  SetSeries(g, 1, 2, 1, 3, 0x00FF00);
  qpw::DrawGraph(s.state());
  // Points 300 apart; one unit is 30 high. Series 1 lies one unit above
  // series 0 and closes back along series 0's curve.
  const Stream want =
      Stream()
          .Font(50)
          .Pen(0, 1, kBlack)
          .SmallPlotAxes()
          .Brush(0, 0x0000FF, 0)
          .Polygon({{100, 370}, {400, 340}, {700, 310}, {700, 400}, {100, 400}})
          .Brush(0, 0x00FF00, 0)
          .Polygon({{100, 340}, {400, 310}, {700, 280}, {700, 310}, {400, 340}, {100, 370}})
          .FrameStart(0x00FF00, 0)
          .Font(30)
          .SmallPlotValueLabels()
          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

TEST(DrawAreas, PointsAndSlots) {
  struct Case {
    const char *name;
    std::vector<qpwb::Cell> cells;
    Lines polygon;
  };
  const Case cases[] = {
      // Slots no point reached lie on the zero line at their category's x.
      {"fewer points",
       {qpwb::Int(1, 1, 5)},
       Stream().Polygon({{100, 250}, {400, 400}, {700, 400}, {700, 400}, {100, 400}}).lines()},
      // A series with more points than categories keeps the first three.
      {"more points",
       {qpwb::Int(1, 1, 1), qpwb::Int(1, 2, 2), qpwb::Int(1, 3, 3), qpwb::Int(1, 4, 4),
        qpwb::Int(1, 5, 5)},
       Stream().Polygon({{100, 370}, {400, 340}, {700, 310}, {700, 400}, {100, 400}}).lines()},
      // A negative value lowers the curve below the zero line.
      {"negative",
       {qpwb::Int(1, 1, -1), qpwb::Int(1, 2, 0), qpwb::Int(1, 3, 1)},
       Stream().Polygon({{100, 430}, {400, 400}, {700, 370}, {700, 400}, {100, 400}}).lines()},
  };
  for (const Case &c : cases) {
    DrawSession s(c.cells);
    qpw::GraphSection &g = s.graph();
    SmallPlot(g, kAreaGraph, 3);
    SetSeries(g, 0, 1, 1, 5, 0x0000FF);
    qpw::DrawGraph(s.state());
    EXPECT_EQ(Select(s.TakeBrief(), {"PolygonBegin", "PolygonPoints", "PolygonEnd"}), c.polygon)
        << c.name;
  }
}

}  // namespace
}  // namespace qpwtest
