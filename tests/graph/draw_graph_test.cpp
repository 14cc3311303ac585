#include <gtest/gtest.h>

#include <string>

#include "builder/graph_settings.h"
#include "draw_fixture.h"
#include "graph/graph_section.h"
#include "support/notebook_session.h"

namespace qpwtest {
namespace {

// The renderer of every graph type code, and its flags: L line (markers on),
// l line (markers only), B bar, b 3-D bar, S stacked, s 3-D stacked, A area,
// P pie, p 3-D pie, M several pies, m several 3-D pies, - nothing.
constexpr char kRenderers[] = "lBPAALSBBB-bLsApbAblMBmbssbLBABBBLABBlAAPBpbl";

// The renderer a stream shows, told apart by what each one sends for two
// series of two points (series 0 hatched, with circle markers).
char Classify(const Lines &lines, bool threeD) {
  const size_t slices = Select(lines, {"PieSlice"}).size();
  if (slices > 0) {
    const char pie = slices == 4 ? 'M' : 'P';
    return threeD ? static_cast<char>(pie + ('a' - 'A')) : pie;
  }
  if (!Select(lines, {"HatchBackground"}).empty()) {
    return threeD ? 'b' : 'B';
  }
  if (!Select(lines, {"Ellipse"}).empty()) {
    // The frame sends two lines; with lines, each series adds a segment.
    return Select(lines, {"Line"}).size() > 2 ? 'L' : 'l';
  }
  if (Select(lines, {"Rectangle"}).size() > 2) {
    return threeD ? 's' : 'S';
  }
  if (!Select(lines, {"PolygonBegin"}).empty()) {
    return 'A';
  }
  return lines.size() == 1 ? '-' : '?';
}

void TwoSeries(qpw::GraphSection &g, int16_t type) {
  g.graphType = type;
  g.categoryCount = 2;
  g.tickStep = 0;
  SetSeries(g, 0, 1, 1, 2, 0x0000FF);
  SetSeries(g, 1, 2, 1, 2, 0x00FF00);
  g.series[0].fillPattern = 3;
  g.series[0].markerStyle = 4;
  g.series[1].markerStyle = 4;
  g.series[0].totalValue = g.series[0].totalCount = 3;
  g.series[1].totalValue = g.series[1].totalCount = 7;
}

TEST(DrawGraph, EveryTypeReachesItsRenderer) {
  const std::vector<qpwb::Cell> cells = {qpwb::Int(1, 1, 1), qpwb::Int(1, 2, 2), qpwb::Int(2, 1, 3),
                                         qpwb::Int(2, 2, 4)};
  for (int16_t type = 0; type <= 44; ++type) {
    DrawSession s(cells);
    qpw::GraphSection &g = s.graph();
    TwoSeries(g, type);
    qpw::DrawGraph(s.state());
    const Lines lines = s.TakeBrief();
    const char want = kRenderers[type];
    const bool threeD = want == 'b' || want == 's' || want == 'p' || want == 'm';
    EXPECT_EQ(Classify(lines, g.threeD != 0), want) << "type " << type;
    EXPECT_EQ(g.threeD != 0, threeD) << "type " << type;
    EXPECT_EQ(g.markersOn != 0, want == 'L' || want == 'l') << "type " << type;
    EXPECT_EQ(g.linesOff != 0, want == 'l') << "type " << type;
    EXPECT_EQ(lines.front(), Stream().Font(50).lines()[0]) << "type " << type;
    if (want != '-') {
      EXPECT_EQ(lines.back(), Stream().Break(10).lines()[0]) << "type " << type;
    }
  }
}

TEST(DrawGraph, OutsideTheTableOnlyTheFont) {
  for (int type : {-1, 10, 45, 127}) {
    DrawSession s({qpwb::Int(1, 1, 1)});
    TwoSeries(s.graph(), static_cast<int16_t>(type));
    s.graph().threeD = 1;
    qpw::DrawGraph(s.state());
    EXPECT_EQ(s.TakeBrief(), Stream().Font(50).lines()) << "type " << type;
    EXPECT_EQ(s.graph().threeD, 0u);
  }
}

TEST(DrawGraph, NoSeriesDrawsNothingButASinglePie) {
  for (int16_t type = 0; type <= 44; ++type) {
    for (int count : {0, -1}) {
      DrawSession s({qpwb::Int(1, 1, 1)});
      s.graph().graphType = type;
      s.graph().seriesCount = static_cast<int16_t>(count);
      qpw::DrawGraph(s.state());
      const Lines lines = s.TakeBrief();
      const char renderer = kRenderers[type];
      const bool pie = renderer == 'P' || renderer == 'p';
      const bool pies = renderer == 'M' || renderer == 'm';
      if (pie || (pies && count < 0)) {
        EXPECT_EQ(lines.back(), Stream().Break(10).lines()[0]) << "type " << type;
        EXPECT_TRUE(Select(lines, {"PieSlice"}).empty()) << "type " << type;
      } else if (count == 0 || renderer == '-') {
        EXPECT_EQ(lines, Stream().Font(50).lines()) << "type " << type << " n " << count;
      } else {
        // A negative count is not 0: the frame (or the pies' pens) and the
        // break, but no data.
        EXPECT_EQ(lines.back(), Stream().Break(10).lines()[0]) << "type " << type;
      }
    }
  }
}

TEST(DrawGraph, SeriesScan) {
  // Rows 3 to 4 of columns 1 to 2: the cell of row 3, column 2 is point 2.
  // A label just above the range names the series once; a text cell inside
  // the range is not a point; a blank cell is a point of value 0.
  DrawSession s({qpwb::Label(1, 2, "First label of all"), qpwb::Label(2, 2, "Second"),
                 qpwb::Blank(1, 3), qpwb::Label(1, 4, "text"), qpwb::Int(2, 3, 5)});
  qpw::GraphSection &g = s.graph();
  g.graphType = 1;
  g.categoryCount = 4;
  g.plotRect = qpw::Rect16{100, 100, 500, 1100};
  SetSeries(g, 0, 1, 3, 4, 0x0000FF);
  g.series[0].rangeLastCol = 2;
  qpw::DrawGraph(s.state());
  EXPECT_STREQ(g.legendLabels[0], "First label of ");
  // w 100, b 67, m 16: the blank is bar 0 at the baseline, the 5 is bar 2.
  const Lines bars = Select(s.TakeBrief(), {"Rectangle"});
  EXPECT_EQ(bars, Stream()
                      .Rect(100, 100, 500, 1100)
                      .Rect(116, 1100, 183, 1100)
                      .Rect(316, 1100, 383, 1050)
                      .lines());
}

TEST(DrawGraph, PieOfANotebookAfterEitherScale) {
  // Values 0.1, 0.1, 0.2 scale automatically to 0..10 with exponent 1, the
  // totals summed at exponent 0; the manual scale 0..0.5 step 0.1 has
  // exponent 1 for values and totals alike. Either way the slices take their
  // share of the total.
  for (const bool manual : {false, true}) {
    qpwb::GraphSettings settings = qpwb::DefaultGraphSettings();
    settings.graphType = 2;
    if (manual) {
      settings.autoScale = 0;
      settings.scaleMax = 0.5;
      settings.scaleStep = 0.1;
    }
    qpwb::Graph graph;
    graph.name = "Pie";
    graph.series = {{qpwb::Range{1, 1, 1, 3}, ""}};
    graph.settings = qpwb::SettingsDataBody(settings);
    qpwb::NotebookBuilder nb;
    nb.Header()
        .AddGraph(graph)
        .AddSheet(
            {0, "Data", {qpwb::Float(1, 1, 0.1), qpwb::Float(1, 2, 0.1), qpwb::Float(1, 3, 0.2)}})
        .Trailer()
        .Eof();
    const TraceResult r = TraceNotebook(nb.Bytes());
    ASSERT_EQ(r.openResult, 0);
    Lines brief;
    for (const std::string &line : r.lines) {
      brief.push_back(Brief(line));
    }
    // The default plot (100, 100, 2400, 1400): a cell of 1300, q 325, m 54.
    EXPECT_EQ(Select(brief, {"PieSlice"}), Stream()
                                               .PieSlice(154, 154, 804, 804, 0, 900)
                                               .PieSlice(154, 154, 804, 804, 900, 1800)
                                               .PieSlice(154, 154, 804, 804, 1800, 0)
                                               .lines())
        << (manual ? "manual" : "automatic");
    ASSERT_GE(brief.size(), 2u);
    EXPECT_EQ(brief[brief.size() - 2], Stream().Break(10).lines()[0]);
    EXPECT_EQ(brief.back(), R"({"fn":"EmitBreak","kind":2,"ret":1})");
  }
}

// A graph without a settings record after one with settings is drawn with
// the zero settings: type 0, none of the first graph's titles, its own
// automatic scale, black series.
TEST(DrawGraph, WithoutSettingsAfterAGraphWithSettings) {
  qpwb::GraphSettings settings = qpwb::DefaultGraphSettings();
  settings.mainTitle.text = "Alpha title";
  settings.series[0].fillColour = 0x0000FF;
  qpwb::Graph alpha;
  alpha.name = "Alpha";
  alpha.series = {{qpwb::Range{1, 1, 1, 2}, ""}};
  alpha.settings = qpwb::SettingsDataBody(settings);
  qpwb::Graph beta = alpha;
  beta.name = "Beta";
  beta.settings.reset();
  qpwb::NotebookBuilder nb;
  nb.Header()
      .AddGraph(alpha)
      .AddGraph(beta)
      .AddSheet({0, "Data", {qpwb::Int(1, 1, 30), qpwb::Int(1, 2, 70)}})
      .Trailer()
      .Eof();
  const TraceResult r = TraceNotebook(nb.Bytes());
  ASSERT_EQ(r.openResult, 0);
  std::vector<Lines> graphs;
  for (const std::string &line : r.lines) {
    if (line.find(R"("fn":"SetSectionName","name":"Alpha")") != std::string::npos ||
        line.find(R"("fn":"SetSectionName","name":"Beta")") != std::string::npos) {
      graphs.emplace_back();
    } else if (!graphs.empty()) {
      graphs.back().push_back(Brief(line));
    }
  }
  ASSERT_EQ(graphs.size(), 2u);
  auto has = [](const Lines &lines, const std::string &text) {
    for (const std::string &line : lines) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(has(graphs[0], R"("text":"Alpha title")"));
  EXPECT_TRUE(has(graphs[0], R"("attr":"Brush","length":12,"style":0,"colour":255)"));
  EXPECT_FALSE(has(graphs[1], "Alpha title"));
  EXPECT_FALSE(has(graphs[1], R"("style":0,"colour":255)"));
  EXPECT_TRUE(has(graphs[1], R"("attr":"Brush","length":12,"style":0,"colour":0,)"));
  // Its own automatic scale: 0 to 70 in ticks of 10.
  EXPECT_TRUE(has(graphs[1], R"("text":"10")"));
  EXPECT_TRUE(has(graphs[1], R"("text":"70")"));
}

}  // namespace
}  // namespace qpwtest
