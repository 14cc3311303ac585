#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "graph/graph_section.h"

namespace qpwtest {
namespace {

constexpr uint32_t kBlack = QPW_COLOUR_BLACK;

void CircleSeries(qpw::GraphSection &g, uint16_t lastRow) {
  SetSeries(g, 0, 1, 1, lastRow, 0x0000FF);
  g.series[0].edgeColour = 0x000080;
  g.series[0].markerStyle = 4;
}

TEST(DrawLines, LinesAndMarkersStream) {
  DrawSession s({qpwb::Int(1, 1, 2), qpwb::Int(1, 2, 6), qpwb::Int(1, 3, 4)});
  qpw::GraphSection &g = s.graph();
  SmallPlot(g, 5, 3);
  CircleSeries(g, 3);
  qpw::DrawGraph(s.state());
  // Points 300 apart at (100, 340), (400, 220), (700, 280); marker boxes of
  // 25 from 12 above and left of the point, each drawn after its lines.
  const Stream want = Stream()
                          .Font(50)
                          .SmallPlotAxes()
                          .Brush(0, 0x0000FF, 0)
                          .Pen(0, 2, 0x000080)
                          .Pen(0, 2, 0x0000FF)
                          .Pen(0, 2, 0x0000FF)
                          .Line(400, 220, 100, 340)
                          .Pen(0, 2, 0x000080)
                          .Brush(0, 0x0000FF, 0)
                          .Ellipse(88, 328, 113, 353)
                          .Pen(0, 2, 0x0000FF)
                          .Line(700, 280, 400, 220)
                          .Pen(0, 2, 0x000080)
                          .Brush(0, 0x0000FF, 0)
                          .Ellipse(388, 208, 413, 233)
                          .Pen(0, 2, 0x000080)
                          .Brush(0, 0x0000FF, 0)
                          .Ellipse(688, 268, 713, 293)
                          .Pen(0, 1, kBlack)
                          .FrameStart(0x0000FF, 0)
                          .Font(30)
                          .SmallPlotValueLabels()
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

TEST(DrawLines, PointCases) {
  struct Case {
    const char *name;
    int16_t type;
    int16_t categories;
    std::vector<qpwb::Cell> cells;
    Lines drawn;  // lines, ellipses and the pens sent for points
  };
  const Case cases[] = {
      // One point of index 0: its pen only, no line and no marker.
      {"single point at 0", 5, 3, {qpwb::Int(1, 1, 2)}, Stream().Pen(0, 2, 0x0000FF).lines()},
      // Markers only: no connecting line.
      {"markers only",
       0,
       3,
       {qpwb::Int(1, 1, 2), qpwb::Int(1, 2, 6)},
       Stream()
           .Pen(0, 2, 0x0000FF)
           .Pen(0, 2, 0x0000FF)
           .Ellipse(88, 328, 113, 353)
           .Ellipse(388, 208, 413, 233)
           .lines()},
      // One category is drawn as two: the step is the whole plot width.
      {"one category",
       5,
       1,
       {qpwb::Int(1, 1, 0), qpwb::Int(1, 2, 0)},
       Stream()
           .Pen(0, 2, 0x0000FF)
           .Pen(0, 2, 0x0000FF)
           .Line(700, 400, 100, 400)
           .Ellipse(88, 388, 113, 413)
           .Ellipse(688, 388, 713, 413)
           .lines()},
      // Index 70 is drawn at the x of index 64 (step 600 / 63 = 9).
      {"index past 64",
       12,
       64,
       {qpwb::Int(1, 71, 0)},
       Stream().Pen(0, 2, 0x0000FF).Ellipse(664, 388, 689, 413).lines()},
  };
  for (const Case &c : cases) {
    DrawSession s(c.cells);
    qpw::GraphSection &g = s.graph();
    SmallPlot(g, c.type, c.categories);
    CircleSeries(g, 100);
    qpw::DrawGraph(s.state());
    Lines drawn;
    bool inSeries = false;
    for (const std::string &line : Select(s.TakeBrief(), {"Line", "Ellipse", "Pen", "Brush"})) {
      // From the series' own pen to the pen that closes the series.
      if (line == Stream().Pen(0, 2, 0x000080).lines()[0]) {
        inSeries = true;
        continue;
      }
      if (line == Stream().Pen(0, 1, kBlack).lines()[0]) {
        inSeries = false;
      }
      if (inSeries && line.find(R"("attr":"Brush")") == std::string::npos) {
        drawn.push_back(line);
      }
    }
    EXPECT_EQ(drawn, c.drawn) << c.name;
    EXPECT_EQ(g.categoryCount, c.categories < 2 ? 2 : c.categories) << c.name;
  }
}

}  // namespace
}  // namespace qpwtest
