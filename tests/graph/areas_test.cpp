#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "builder/graph_settings.h"
#include "draw_fixture.h"
#include "graph/graph_section.h"
#include "support/notebook_session.h"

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

// With the automatic scale, series that add up above their largest single
// value still lie within the plot area: the axis takes the sums.
TEST(DrawAreas, StackedSeriesStayInsideTheAutomaticScale) {
  for (const int type : {3, 4, 14, 17, 29, 34, 38, 39}) {
    qpwb::GraphSettings settings = qpwb::DefaultGraphSettings();
    settings.graphType = static_cast<uint16_t>(type);
    qpwb::Graph graph;
    graph.name = "Area";
    graph.series = {{qpwb::Range{1, 1, 1, 2}, ""}, {qpwb::Range{2, 1, 2, 2}, ""}};
    graph.settings = qpwb::SettingsDataBody(settings);
    qpwb::NotebookBuilder nb;
    nb.Header()
        .AddGraph(graph)
        .AddSheet(
            {0,
             "Data",
             {qpwb::Int(1, 1, 30), qpwb::Int(1, 2, 20), qpwb::Int(2, 1, 25), qpwb::Int(2, 2, 25)}})
        .Trailer()
        .Eof();
    const TraceResult r = TraceNotebook(nb.Bytes());
    ASSERT_EQ(r.openResult, 0);
    int polygons = 0;
    int top = 1400;
    for (const std::string &line : r.lines) {
      const std::string brief = Brief(line);
      if (brief.find(R"("op":"PolygonPoints")") == std::string::npos) {
        continue;
      }
      ++polygons;
      std::string args = brief.substr(brief.find('[') + 1);
      args = args.substr(0, args.find(']'));
      std::istringstream in(args);
      int x = 0;
      int y = 0;
      char comma = 0;
      while (in >> x >> comma >> y) {
        top = y < top ? y : top;
        in >> comma;
      }
    }
    EXPECT_EQ(polygons, 2) << type;
    // The default plot area runs from 100 down to 1400; the sums (55, 45)
    // scale to 0..60, so the top curve peaks at 1400 - 1300 x 55 / 60.
    EXPECT_EQ(top, 1400 - 1300 * 55 / 60) << type;
  }
}

}  // namespace
}  // namespace qpwtest
