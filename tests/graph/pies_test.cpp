/*
 * Draws pie graphs from small sets of cells and compares the drawing calls that come out with
 * streams written by hand. Each test builds a DrawSession from cells, sets up the graph section
 * behind it, calls DrawGraph and takes the emitted lines; some tests compare them all, others
 * first pick out certain kinds with Select. Angles are in tenths of a degree, and a slice that
 * closes the circle ends at 0 instead of 3600. The totals are set by hand here and must fit the
 * cells, because the slice angles and percentages are shares of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "graph/graph_section.h"

namespace qpwtest {
namespace {

constexpr uint32_t kBlack = QPW_COLOUR_BLACK;

// One flat pie of series 0 over column 1 from row 1: plot (100, 100, 700,
// 500) gives a cell of 400, q 100, m 16, so the box (116, 116, 316, 316) and
// the label box (96, 96, 336, 336).
void SinglePie(qpw::GraphSection &g, int values, double totalValue, int32_t totalCount) {
  // The fill colour given to SetSeries belongs to series 0 and so colours the first slice only;
  // later slices use the colours of the following series records.
  g.graphType = 2;
  g.plotRect = qpw::Rect16{100, 100, 700, 500};
  SetSeries(g, 0, 1, 1, static_cast<uint16_t>(values), 0x0000FF);
  g.categoryCount = static_cast<int16_t>(values);
  g.series[0].totalValue = totalValue;
  g.series[0].totalCount = totalCount;
}

// Puts the values in column 1 from row 1 down, which is where SinglePie makes series 0 start.
std::vector<qpwb::Cell> Column(const std::vector<double> &values) {
  std::vector<qpwb::Cell> cells;
  for (size_t i = 0; i < values.size(); ++i) {
    cells.push_back(qpwb::Float(1, static_cast<uint16_t>(i + 1), values[i]));
  }
  return cells;
}

// One expected slice from a0 to a1 with its label, whose place and alignment depend on the middle
// angle mid. For a closing slice mid is taken with the end at 3600: 2700 to 0 gives 3150. A whole
// circle from 0 to 0 has mid 0.
struct Slice {
  int a0;
  int a1;
  int mid;
  int align;
  const char *label;  // nullptr: no label
};

struct PieCase {
  const char *name;
  std::vector<double> values;
  // The angles are shares of totalValue, while the percentages depend on totalCount. With values
  // 0.5 and 0.5 and totals 1 and 0, the slices still cover half the circle each but show no
  // percentage.
  double totalValue;
  int32_t totalCount;
  // Powers of ten applied to the values and to the total; the shares stay right when the two
  // differ.
  int32_t scaleExp;
  int32_t totalScaleExp;
  // In these cases 0 gives no label, 1 the value followed by the category, and 2 the percentage,
  // with the category alone where no percentage can be formed.
  uint8_t labelMode;
  const char *category0;
  std::vector<Slice> slices;
};

TEST(DrawPies, AnglesAndLabels) {
  const std::vector<Slice> quarters = {{0, 900, 450, 24, "(25.0%)"},
                                       {900, 1800, 1350, 26, "(25.0%)"},
                                       {1800, 0, 2700, 6, "(50.0%)"}};
  // A negative value counts by its size, so 3 and -1 with a total of 4 give 2700 and 900. Three
  // equal slices show 33.3, 33.4 and 33.3, which are the steps between the rounded running shares
  // 33.3, 66.7 and 100.0. The alignment goes with the middle angle: 450 gives 24, 900 gives 14,
  // 1350 to 2250 give 26, 2700 and 3000 give 6, and 3150 gives 24 again.
  const PieCase cases[] = {
      {"one slice", {5}, 5, 5, 0, 0, 2, "", {{0, 0, 0, 24, "(100.0%)"}}},
      {"equal slices",
       {1, 1, 1},
       3,
       3,
       0,
       0,
       2,
       "",
       {{0, 1200, 600, 24, "(33.3%)"},
        {1200, 2400, 1800, 26, "(33.4%)"},
        {2400, 0, 3000, 6, "(33.3%)"}}},
      {"zero slice",
       {2, 0, 2},
       4,
       4,
       0,
       0,
       2,
       "",
       {{0, 1800, 900, 14, "(50.0%)"},
        {1800, 1800, 1800, 26, "(.0%)"},
        {1800, 0, 2700, 6, "(50.0%)"}}},
      {"negative value",
       {3, -1},
       4,
       4,
       0,
       0,
       2,
       "",
       {{0, 2700, 1350, 26, "(75.0%)"}, {2700, 0, 3150, 24, "(25.0%)"}}},
      {"one one two", {1, 1, 2}, 4, 4, 0, 0, 2, "", quarters},
      // After an automatic scale the values carry the exponent, the total not.
      {"automatic scale", {1, 1, 2}, 4, 4, 1, 0, 2, "", quarters},
      // After a manual scale both carry it.
      {"manual scale", {1, 1, 2}, 40, 4, 1, 1, 2, "", quarters},
      // A total of 0 does not advance the angle and gives no percentage.
      {"zero totals",
       {1, 1, 2},
       0,
       0,
       0,
       0,
       2,
       "",
       {{0, 0, 0, 24, nullptr}, {0, 0, 0, 24, nullptr}, {0, 0, 0, 24, nullptr}}},
      {"values below one",
       {0.5, 0.5},
       1,
       0,
       0,
       0,
       2,
       "East",
       {{0, 1800, 900, 14, "East"}, {1800, 0, 2700, 6, nullptr}}},
      {"value and category", {12}, 12, 12, 0, 0, 1, "East", {{0, 0, 0, 24, "12East"}}},
      {"no labels",
       {1, 3},
       4,
       4,
       0,
       0,
       0,
       "East",
       {{0, 900, 450, 24, nullptr}, {900, 0, 2250, 26, nullptr}}},
  };
  for (const PieCase &c : cases) {
    DrawSession s(Column(c.values));
    qpw::GraphSection &g = s.graph();
    SinglePie(g, static_cast<int>(c.values.size()), c.totalValue, c.totalCount);
    g.scaleExp = c.scaleExp;
    g.totalScaleExp = c.totalScaleExp;
    g.pieLabelMode = c.labelMode;
    std::strcpy(g.categoryLabels[0], c.category0);
    qpw::DrawGraph(s.state());
    Stream want;
    for (const Slice &slice : c.slices) {
      want.PieSlice(116, 116, 316, 316, slice.a0, slice.a1);
      // A missing label means that no PieLabel call at all is expected, not one with an empty
      // text.
      if (slice.label != nullptr) {
        want.PieLabel(96, 96, 336, 336, slice.mid, slice.align, slice.label);
      }
    }
    EXPECT_EQ(Select(s.TakeBrief(), {"PieSlice", "PieLabel"}), want.lines()) << c.name;
  }
}

TEST(DrawPies, FlatStream) {
  DrawSession s(Column({1, 1, 2}));
  qpw::GraphSection &g = s.graph();
  SinglePie(g, 3, 4, 4);
  std::strcpy(g.mainTitle.text, "Pie");
  g.mainTitle.height = 100;
  qpw::DrawGraph(s.state());
  // The order matters here as much as the values: each slice is preceded by its brush and followed
  // by its label, and the title comes after the closing brush and pen. The closing brush keeps the
  // colour of the last slice. The label box is the pie box grown by 20 on each side.
  const Stream want = Stream()
                          .Font(50)
                          .Pen(0, 5, kBlack)
                          .Brush(0, 0x0000FF, 0)
                          .PieSlice(116, 116, 316, 316, 0, 900)
                          .PieLabel(96, 96, 336, 336, 450, 24, "(25.0%)")
                          .Brush(0, 0x00FF00, 0)
                          .PieSlice(116, 116, 316, 316, 900, 1800)
                          .PieLabel(96, 96, 336, 336, 1350, 26, "(25.0%)")
                          .Brush(0, 0xFF0000, 0)
                          .PieSlice(116, 116, 316, 316, 1800, 0)
                          .PieLabel(96, 96, 336, 336, 2700, 6, "(50.0%)")
                          .Brush(1, 0xFF0000, 0)
                          .Pen(0, 1, kBlack)
                          .Font(100)
                          .Text(1250, 20, 6, "Pie")
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());
}

TEST(DrawPies, ThreeDSidesAndLabelDrop) {
  // The total of 36 makes one unit 100 tenths of a degree, so the slices end at 1500, 2500 and
  // 3600. Sides are drawn for the front half only, from 1800 to 3600: the first slice has none,
  // the second starts its side at 1800 instead of 1500, and the third ends its side at 3600
  // although its PieSlice ends at 0.
  DrawSession s(Column({15, 10, 11}));
  qpw::GraphSection &g = s.graph();
  SinglePie(g, 3, 36, 36);
  g.graphType = 15;
  g.pieLabelMode = 1;
  qpw::DrawGraph(s.state());
  // q 100, t 20: the box (116, 133, 316, 233); labels whose middle angle lies
  // between 1900 and 3500 move down by t.
  const Stream want = Stream()
                          .Font(50)
                          .Pen(0, 5, kBlack)
                          .Brush(0, 0x0000FF, 0)
                          .PieSlice(116, 133, 316, 233, 0, 1500)
                          .PieLabel(96, 123, 336, 243, 750, 14, "15")
                          .Brush(0, 0x00FF00, 0)
                          .PieSlice(116, 133, 316, 233, 1500, 2500)
                          .Side(116, 133, 316, 233, 20, 1800, 2500)
                          .PieLabel(96, 143, 336, 263, 2000, 26, "10")
                          .Brush(0, 0xFF0000, 0)
                          .PieSlice(116, 133, 316, 233, 2500, 0)
                          .Side(116, 133, 316, 233, 20, 2500, 3600)
                          .PieLabel(96, 143, 336, 263, 3050, 24, "11")
                          .Brush(1, 0xFF0000, 0)
                          .Pen(0, 1, kBlack)
                          .Break(10);
  EXPECT_EQ(s.TakeBrief(), want.lines());

  // A closing slice from 1000 to 0 lies wholly in the back half: no side.
  DrawSession back(Column({10, 26}));
  SinglePie(back.graph(), 2, 36, 36);
  back.graph().graphType = 42;
  qpw::DrawGraph(back.state());
  EXPECT_EQ(
      Select(back.TakeBrief(), {"PieSlice", "PathBegin"}),
      Stream().PieSlice(116, 133, 316, 233, 0, 1000).PieSlice(116, 133, 316, 233, 1000, 0).lines());
}

TEST(DrawPies, OnePiePerSeries) {
  std::vector<qpwb::Cell> cells;
  for (uint8_t i = 0; i < 5; ++i) {
    // The series differ by column and share row 1. With a single point each, every pie is one
    // slice from 0 to 0.
    cells.push_back(qpwb::Int(i, 1, 1));
  }
  DrawSession s(cells);
  qpw::GraphSection &g = s.graph();
  g.graphType = 20;
  g.plotRect = qpw::Rect16{100, 100, 700, 500};
  g.pieLabelMode = 0;
  for (int i = 0; i < 5; ++i) {
    SetSeries(g, i, static_cast<uint8_t>(i), 1, 1, 0x0000FF);
    g.series[i].totalValue = 1;
    g.series[i].totalCount = 1;
  }
  qpw::DrawGraph(s.state());
  // Three pies per row in cells W / 3 = 200: q 50, m 8; pie 4 in row 1, column 1.
  EXPECT_EQ(Select(s.TakeBrief(), {"PieSlice"}), Stream()
                                                     .PieSlice(108, 108, 208, 208, 0, 0)
                                                     .PieSlice(308, 108, 408, 208, 0, 0)
                                                     .PieSlice(508, 108, 608, 208, 0, 0)
                                                     .PieSlice(108, 308, 208, 408, 0, 0)
                                                     .PieSlice(308, 308, 408, 408, 0, 0)
                                                     .lines());
}

TEST(DrawPies, NoSeries) {
  DrawSession single({});
  single.graph().graphType = 2;
  qpw::DrawGraph(single.state());
  // The width-5 pen of the start still goes out before the closing brush and pen.
  EXPECT_EQ(single.TakeBrief(),
            Stream().Font(50).Pen(0, 5, kBlack).Brush(1, 0, 0).Pen(0, 1, kBlack).Break(10).lines());
  // The several-pie type without series stops after the first font: no pen, no closing brush and
  // no break.
  DrawSession several({});
  several.graph().graphType = 20;
  qpw::DrawGraph(several.state());
  EXPECT_EQ(several.TakeBrief(), Stream().Font(50).lines());
}

TEST(DrawPies, SlicesPastTheTables) {
  // 70 points in a pie of 64 categories: slice k takes the colour of series
  // record k mod 16, and slices from 64 on have no category label.
  std::vector<double> ones(70, 1.0);
  DrawSession s(Column(ones));
  qpw::GraphSection &g = s.graph();
  SinglePie(g, 70, 70, 70);
  // SinglePie has set the category count to 70; lowering it afterwards leaves the series with more
  // points than there are categories.
  g.categoryCount = 64;
  g.pieLabelMode = 1;
  // This has to follow SinglePie, which passes its own colour for series 0. Record k gets colour k
  // + 1, so a brush shows which record it came from.
  for (int k = 0; k < qpw::kMaxSeries; ++k) {
    g.series[k].fillColour = static_cast<uint32_t>(k + 1);
  }
  for (int k = 0; k < qpw::kCategoryLabelCount; ++k) {
    std::strcpy(g.categoryLabels[k], "C");
  }
  qpw::DrawGraph(s.state());
  const Lines all = Select(s.TakeBrief(), {"Brush"});
  ASSERT_EQ(all.size(), 71u);  // one per slice, then the closing brush
  // Slice 16 wraps to record 0 with colour 1, and slice 69 to record 5 with colour 6.
  EXPECT_EQ(all[16], Stream().Brush(0, 1, 0).lines()[0]);
  EXPECT_EQ(all[69], Stream().Brush(0, 6, 0).lines()[0]);

  DrawSession labels(Column(ones));
  SinglePie(labels.graph(), 70, 70, 70);
  labels.graph().categoryCount = 64;
  labels.graph().pieLabelMode = 1;
  for (int k = 0; k < qpw::kCategoryLabelCount; ++k) {
    std::strcpy(labels.graph().categoryLabels[k], "C");
  }
  qpw::DrawGraph(labels.state());
  const Lines pieLabels = Select(labels.TakeBrief(), {"PieLabel"});
  ASSERT_EQ(pieLabels.size(), 70u);
  // The closing quote is part of the search text, so "1" does not match a label that reads "1C".
  EXPECT_NE(pieLabels[63].find(R"("text":"1C")"), std::string::npos) << pieLabels[63];
  EXPECT_NE(pieLabels[64].find(R"("text":"1")"), std::string::npos) << pieLabels[64];
}

}  // namespace
}  // namespace qpwtest
