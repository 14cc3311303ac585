#include "graph/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "builder/notebook_builder.h"
#include "graph_fixture.h"

namespace qpw {
namespace {

using qpwb::Cell;

// A notebook whose sheet 0 holds `cells`; the file header first, so that the
// cells do not start at position 0.
qpwb::ByteVector SheetBytes(const std::vector<Cell> &cells, uint32_t *cellsPos) {
  qpwb::NotebookBuilder nb;
  nb.Header();
  *cellsPos = nb.Position();
  for (const Cell &cell : cells) {
    nb.CellRecord(cell);
  }
  nb.SheetEnd();
  return nb.Bytes();
}

// A graph section over column `series` of the cells as the set-up leaves it:
// series s covers column s, rows 0..rows-1 of sheet 0; the window holds them.
class AxisFile {
 public:
  AxisFile(const std::vector<Cell> &cells, int seriesCount, uint16_t rows)
      : file_(SheetBytes(cells, &cellsPos_)) {
    file_.st()->sheetPos[0] = cellsPos_;
    GraphSection &g = file_.graph();
    g.seriesCount = static_cast<int16_t>(seriesCount);
    for (int s = 0; s < seriesCount; ++s) {
      g.series[s].rangeFirstCol = static_cast<uint8_t>(s);
      g.series[s].rangeLastCol = static_cast<uint8_t>(s);
      g.series[s].rangeFirstRow = 0;
      g.series[s].rangeLastRow = static_cast<uint16_t>(rows - 1);
    }
    g.dataFirstRow = 0;
    g.dataLastRow = static_cast<int16_t>(rows - 1);
    g.dataFirstCol = 0;
    g.dataLastCol = static_cast<uint8_t>(seriesCount - 1);
    g.graphType = 1;
    g.autoScale = 1;
  }

  GraphSection &graph() { return file_.graph(); }
  int16_t Scale() { return ScaleAxis(file_.st()); }

 private:
  uint32_t cellsPos_ = 0;
  MemoryNotebook file_;
};

std::vector<Cell> Column(const std::vector<double> &values, uint8_t col = 0) {
  std::vector<Cell> cells;
  for (size_t row = 0; row < values.size(); ++row) {
    cells.push_back(qpwb::Float(col, static_cast<uint16_t>(row), values[row]));
  }
  return cells;
}

TEST(ScaleAxis, AutomaticScales) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> values;
    int32_t axisMin, axisMax, tickStep, scaleExp, valueSpan;
  };
  const Case cases[] = {
      {{0, 35}, 0, 40, 10, 0, 40},
      {{12, 35}, 0, 40, 10, 0, 40},
      {{-35, 0}, -40, 0, 5, 0, 40},
      {{-35, 35}, -40, 40, 10, 0, 80},
      {{0, 0.35}, 0, 10, 3, 1, 10},
      {{0, 1}, 0, 10, 3, 1, 10},
      {{0, 3500000}, 0, 400000, 100000, -1, 400000},
      {{0, 7}, 0, 7, 1, 0, 7},
      {{0, 1.5}, 0, 20, 5, 1, 20},
      {{5}, 0, 5, 1, 0, 5},
      {{-5}, -50, 0, 6, 1, 50},
      {{-3500000, -1}, -400000, 0, 50000, -1, 400000},
      {{0, 0}, 0, 100, 25, 0, 100},
      {{}, 0, 100, 25, 0, 100},
      // Far below the power of ten of the zero at the other end: no multiple
      // of it, so the doubling of the tick count starts from 4.
      {{0, 1e-7}, 0, 100, 25, 0, 100},
      {{-3e-8, 3e-8}, -3, 3, 1, 8, 6},
      {{0, 2e9}, 0, 200000, 50000, -4, 200000},
      // 10^300 as 300 multiplications by 10.
      {{0, 1e300}, 0, 100000, 25000, -295, 100000},
      // Rounded out beyond the double range, the ends are not finite: they
      // count as 0, and so does the step.
      {{-1.7e308, 1.7e308}, 0, 0, 0, 0, 100},
      // Values that are not finite round to no multiple at all.
      {{0, inf}, 0, 100, 25, 0, 100},
      {{-inf, 5}, 0, 5, 1, 0, 5},
      {{std::nan(""), 35}, 0, 40, 10, 0, 40},
  };
  for (const Case &c : cases) {
    AxisFile axis(Column(c.values), 1, static_cast<uint16_t>(c.values.size() + 1));
    EXPECT_EQ(axis.Scale(), 0);
    const GraphSection &g = axis.graph();
    const std::string what = ::testing::PrintToString(c.values);
    EXPECT_EQ(g.axisMin, c.axisMin) << what;
    EXPECT_EQ(g.axisMax, c.axisMax) << what;
    EXPECT_EQ(g.tickStep, c.tickStep) << what;
    EXPECT_EQ(g.scaleExp, c.scaleExp) << what;
    EXPECT_EQ(g.valueSpan, c.valueSpan) << what;
    EXPECT_EQ(g.autoScale, 0u) << what;
  }
}

TEST(ScaleAxis, StackedAndAreaGraphsScaleTheSumsOfTheSeries) {
  std::vector<Cell> cells = Column({30, -10});
  const std::vector<Cell> second = Column({25, -20}, 1);
  cells.insert(cells.end(), second.begin(), second.end());
  // Area graphs stack their series too.
  for (int type : {6, 13, 24, 25, 3, 4, 14, 17, 29, 34, 38, 39}) {
    AxisFile axis(cells, 2, 2);
    axis.graph().graphType = static_cast<int16_t>(type);
    axis.Scale();
    const GraphSection &g = axis.graph();
    EXPECT_EQ(double{g.dataMax}, 60.0) << type;
    EXPECT_EQ(double{g.dataMin}, -30.0) << type;
    EXPECT_EQ(g.axisMax, 60) << type;
    EXPECT_EQ(g.axisMin, -30) << type;
    EXPECT_EQ(g.tickStep, 10) << type;
    EXPECT_EQ(g.scaleExp, 0) << type;
  }
  AxisFile flat(cells, 2, 2);
  flat.Scale();
  EXPECT_EQ(flat.graph().axisMax, 30);
  EXPECT_EQ(flat.graph().axisMin, -20);
}

TEST(ScaleAxis, SeriesTotalsAndTheDataWindow) {
  const std::vector<Cell> cells = {
      qpwb::Float(0, 0, 2.75),   qpwb::Float(0, 1, -2.75), qpwb::Int(0, 2, 7),
      qpwb::Label(0, 3, "x"),    qpwb::Blank(0, 4),        qpwb::FormulaText(0, 5, "t"),
      qpwb::Formula(0, 6, -1.5), qpwb::Int(0, 9, 1000),    qpwb::Int(1, 0, 50),
      qpwb::Float(1, 1, 1e-300), qpwb::Int(2, 0, 900),
  };
  AxisFile axis(cells, 2, 8);
  GraphSection &g = axis.graph();
  g.series[1].rangeLastRow = 0;  // series 1 holds only row 0 of column 1
  g.series[2].seriesMax = 99;    // beyond seriesCount: left alone
  axis.Scale();
  EXPECT_EQ(double{g.series[0].totalValue}, 2.75 + 2.75 + 7 + 1.5);
  EXPECT_EQ(g.series[0].totalCount, 2 + 2 + 7 + 1);
  EXPECT_EQ(double{g.series[0].seriesMax}, 7.0);
  EXPECT_EQ(double{g.series[0].seriesMin}, -2.75);
  EXPECT_EQ(double{g.series[1].totalValue}, 50.0);
  EXPECT_EQ(g.series[1].totalCount, 50);
  EXPECT_EQ(double{g.series[2].seriesMax}, 99.0);
  // Row 9 and column 2 lie outside the window; row 1 of column 1 inside it.
  EXPECT_EQ(g.axisMax, 50);
  EXPECT_EQ(g.axisMin, -10);
}

TEST(ScaleAxis, ManualScaleKeepsTheAxisButFillsTheTotals) {
  AxisFile axis(Column({3, 4}), 1, 2);
  GraphSection &g = axis.graph();
  g.autoScale = 0;
  g.axisMax = 70;
  g.axisMin = 10;
  g.tickStep = 0;
  g.scaleExp = 1;
  g.valueSpan = 60;
  axis.Scale();
  EXPECT_EQ(g.axisMax, 70);
  EXPECT_EQ(g.axisMin, 10);
  EXPECT_EQ(g.tickStep, 0);
  EXPECT_EQ(g.scaleExp, 1);
  EXPECT_EQ(g.valueSpan, 60);
  EXPECT_EQ(double{g.series[0].totalValue}, 70.0);
  EXPECT_EQ(g.series[0].totalCount, 7);

  AxisFile zero(Column({3}), 1, 1);
  zero.graph().autoScale = 0;
  zero.Scale();
  EXPECT_EQ(zero.graph().valueSpan, 100);
}

TEST(ScaleAxis, ADataSheetOutsideTheSheetTableReadsNoCells) {
  AxisFile axis(Column({35}), 1, 1);
  axis.graph().dataSheet = 300;
  axis.Scale();
  EXPECT_EQ(axis.graph().axisMax, 100);
}

TEST(DecimalExponent, Values) {
  struct Case {
    double x;
    int32_t e;
  };
  const Case cases[] = {{1.0, -1},
                        {0.5, -1},
                        {0.1, -2},
                        {0.01, -3},
                        {5, 0},
                        {10, 1},
                        {99, 1},
                        {100, 2},
                        {-100, 2},
                        {-0.5, -1},
                        {0, 0},
                        {1e300, 300},
                        {1.7e308, 308},
                        {5e-324, -324},
                        {std::numeric_limits<double>::infinity(), 0},
                        {-std::numeric_limits<double>::infinity(), 0},
                        {std::nan(""), 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(DecimalExponent(c.x), c.e) << c.x;
  }
}

}  // namespace
}  // namespace qpw
