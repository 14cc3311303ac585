// Whole sheet sections through the entry points: the calls a host receives,
// in order, for small notebooks.
#include <gtest/gtest.h>

#include "builder/notebook_builder.h"
#include "sheet/expected_calls.h"
#include "sheet/sheet_fixtures.h"
#include "support/notebook_session.h"

namespace {

using qpwb::NotebookBuilder;
using qpwtest::Append;
using qpwtest::Break;
using qpwtest::DataCell;
using qpwtest::EmptyAfter;
using qpwtest::IntegerCellBytes;
using qpwtest::Lines;
using qpwtest::Query;
using qpwtest::SheetOf;
using qpwtest::SheetStart;

// Runs the whole notebook as one session and returns its calls in order. The defaults let the host
// take columns 0 to 255 and never pause, so cell breaks are answered with 0; with pauseEvery at 1
// they are answered with 1 and each read stops there. The section breaks expected below carry the
// answer 1 either way.
qpwtest::TraceResult Trace(const NotebookBuilder &nb, uint16_t first = 0, uint16_t last = 255,
                           uint32_t pauseEvery = 0) {
  qpwhost::SessionOptions options;
  options.firstColumn = first;
  options.lastColumn = last;
  options.pauseEvery = pauseEvery;
  return qpwtest::TraceNotebook(nb.Bytes(), 0, options);
}

std::string Int(int32_t v) {
  return DataCell(IntegerCellBytes(v));
}
// The empty cell after integer cell v.
std::string EmptyAfterInt(int32_t v) {
  // v has to be the last integer sent, however many empty cells or row ends lie between. In the
  // gaps test row 1 opens with the empty cell after 2, because 2 closed row 0.
  return DataCell(EmptyAfter(IntegerCellBytes(v)));
}

TEST(SheetSequence, TwoSheetsWithoutGraphsEndWithKindsThreeThenTwo) {
  NotebookBuilder nb;
  nb.Header()
      .AddSheet(SheetOf(0, {qpwb::Int(0, 0, 5)}))
      .AddSheet(SheetOf(1, {qpwb::Int(0, 0, 6)}, "Costs"))
      .Trailer()
      .Eof();
  const auto r = Trace(nb);
  // The first sheet has no name record, so its name comes from index 0; the second shows the name
  // it was given.
  Lines expected = SheetStart("Sheet A", {"A"});
  Append(expected, {Query(0, 255), Int(5), Break(4, 0), Break(3, 1)});
  Append(expected, SheetStart("Costs", {"A"}));
  Append(expected, {Query(0, 255), Int(6), Break(4, 0), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
  EXPECT_TRUE(r.session.completed);
}

TEST(SheetSequence, SheetWithoutRowsGoesStraightToTheSectionBreak) {
  NotebookBuilder nb;
  nb.Header().AddSheet(SheetOf(0, {})).AddSheet(SheetOf(1, {qpwb::Int(0, 0, 1)})).Eof();
  const auto r = Trace(nb);
  // One column is still described, but without rows no column query is made before the break.
  Lines expected = SheetStart("Sheet A", {"A"});
  expected.push_back(Break(3, 1));
  Append(expected, SheetStart("Sheet B", {"A"}));
  Append(expected, {Query(0, 255), Int(1), Break(4, 0), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
}

TEST(SheetSequence, GapsBetweenColumnsAndRowsGiveEmptyCells) {
  // Columns 0 and 2 hold cells, column 1 none; rows 1 and 2 of column 0 are empty.
  NotebookBuilder nb;
  nb.Header()
      .AddSheet(SheetOf(0, {qpwb::Int(0, 0, 1), qpwb::Int(2, 0, 2), qpwb::Int(2, 1, 3),
                            qpwb::Int(0, 3, 4), qpwb::Int(2, 3, 5)}))
      .Eof();
  const auto r = Trace(nb);
  // An empty cell repeats the record of the cell sent before it, with kind 9.
  const Lines cells = {Int(1),           EmptyAfterInt(1), Int(2),            // row 0
                       EmptyAfterInt(2), EmptyAfterInt(2), Int(3),            // row 1
                       EmptyAfterInt(3), EmptyAfterInt(3), EmptyAfterInt(3),  // row 2
                       Int(4),           EmptyAfterInt(4), Int(5)};           // row 3
  Lines expected = SheetStart("Sheet A", {"A", "B", "C"});
  // One query serves all twelve cells, since the host never pauses and a query belongs to the
  // start of a read.
  expected.push_back(Query(0, 255));
  for (const std::string &cell : cells) {
    Append(expected, {cell, Break(4, 0)});
  }
  expected.push_back(Break(2, 1));
  EXPECT_EQ(r.lines, expected);
}

// A sheet of two rows and columns 0-3, every cell an integer 10 * col + row.
NotebookBuilder FourColumns() {
  qpwb::Sheet sheet = SheetOf(0, {});
  // Cells are added column by column, while the reads deliver them row by row. The values tell the
  // two orders apart: 21 can only be column 2, row 1.
  for (uint8_t col = 0; col < 4; ++col) {
    for (uint16_t row = 0; row < 2; ++row) {
      sheet.cells.push_back(qpwb::Int(col, row, static_cast<int16_t>(10 * col + row)));
    }
  }
  NotebookBuilder nb;
  nb.Header().AddSheet(sheet).Eof();
  return nb;
}

TEST(SheetSequence, HostColumnRangeInsideTheSheetWrapsToItsFirstColumn) {
  const auto r = Trace(FourColumns(), 1, 2);
  Lines expected = SheetStart("Sheet A", {"A", "B", "C", "D"});
  // After column 2 of row 0 the read goes on at column 1 of row 1, not at column 0, giving 10, 20,
  // 11, 21. The column descriptions above still cover all four columns, as they come before the
  // host is asked.
  Append(expected, {Query(1, 2), Int(10), Break(4, 0), Int(20), Break(4, 0), Int(11), Break(4, 0),
                    Int(21), Break(4, 0), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
}

TEST(SheetSequence, HostColumnRangeBeyondColumn255IsCutThere) {
  const auto r = Trace(FourColumns(), 2, 1000);
  Lines expected = SheetStart("Sheet A", {"A", "B", "C", "D"});
  // The query shows the host's own answer, 1000. The cells end at column 3, the sheet's last, with
  // no empty cells for the columns after it.
  Append(expected, {Query(2, 1000), Int(20), Break(4, 0), Int(30), Break(4, 0), Int(21),
                    Break(4, 0), Int(31), Break(4, 0), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
}

TEST(SheetSequence, HostColumnsBeyondTheSheetGiveOneEmptyCellPerRow) {
  const auto r = Trace(FourColumns(), 7, 9);
  Lines expected = SheetStart("Sheet A", {"A", "B", "C", "D"});
  // The data cell record has sent nothing yet: only its size is set.
  const std::string empty = DataCell(EmptyAfter(qpwtest::DataCellBytes(0, {0, 0, 0, 0, 0}, {})));
  // Two rows give two empty cells, not six for columns 7 to 9. The second equals the first because
  // no cell with content came between them.
  Append(expected, {Query(7, 9), empty, Break(4, 0), empty, Break(4, 0), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
}

TEST(SheetSequence, HostRangeWhoseFirstColumnIsAfterItsLastEndsTheNotebook) {
  const auto r = Trace(FourColumns(), 5, 3);
  Lines expected = SheetStart("Sheet A", {"A", "B", "C", "D"});
  // With 5 after 3 no cell is sent, and the break is the one that ends the notebook, so the
  // session still completes.
  Append(expected, {Query(5, 3), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
  EXPECT_TRUE(r.session.completed);
}

TEST(SheetSequence, PausingAfterEveryCellDeliversOneCellPerRead) {
  NotebookBuilder nb;
  nb.Header().AddSheet(SheetOf(0, {qpwb::Int(0, 0, 1), qpwb::Int(0, 1, 2)})).Eof();
  const auto r = Trace(nb, 0, 255, 1);
  Lines expected = SheetStart("Sheet A", {"A"});
  // The section break comes from the read after the last cell's, without a query.
  Append(expected,
         {Query(0, 255), Int(1), Break(4, 1), Query(0, 255), Int(2), Break(4, 1), Break(2, 1)});
  EXPECT_EQ(r.lines, expected);
  // Two reads bring one cell each, and the third brings only the section break.
  EXPECT_EQ(r.session.reads, 3u);
}

TEST(SheetSequence, DimensionsBeyondColumn255DescribeColumnsUpToIV) {
  qpwb::Sheet sheet = SheetOf(0, {qpwb::Int(0, 0, 7)});
  // The entries claim columns up to 40000, which does not fit a signed 16-bit number, yet
  // descriptions stop at index 255. All entries name row 0, so the sheet has a single row.
  sheet.dimensions = {{0, 0}, {300, 0}, {40000, 0}};
  NotebookBuilder nb;
  nb.Header().AddSheet(sheet).Eof();
  // Asking for column 0 alone keeps the read to one cell instead of a row of mostly empty ones.
  const auto r = Trace(nb, 0, 0);
  // Three calls precede the columns, then come 256 columns, the end of columns and the date
  // origin, and the four calls of the read. The check is fatal because the fixed positions below
  // depend on this count.
  ASSERT_EQ(r.lines.size(), 3u + 256u + 2u + 4u);
  EXPECT_EQ(r.lines[3], qpwtest::Column(9, "A"));
  EXPECT_EQ(r.lines[3 + 255], qpwtest::Column(9, "IV"));
  EXPECT_EQ(r.lines[3 + 256], qpwtest::EndColumns());
  const Lines tail(r.lines.end() - 4, r.lines.end());
  EXPECT_EQ(tail, (Lines{Query(0, 0), Int(7), Break(4, 0), Break(2, 1)}));
}

}  // namespace
