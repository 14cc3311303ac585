// The text table as the spreadsheet shows it: long labels run over empty
// neighbours and are cut at the first cell that holds something; numbers
// widen their column; --wide keeps every text whole in its column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

// These are the prefix characters handed to the label builder to choose the alignment, which in
// turn decides the side a long label spills to.
constexpr uint8_t kLeft = '\'';
constexpr uint8_t kRight = '"';
constexpr uint8_t kCentre = '^';

// One row of cells and the exact line expected for it. The row number comes first, then each cell
// takes 9 characters after a gap of 2, so column A starts at character 3, B at 14, C at 25 and D
// at 36, counting from 0.
struct SpillCase {
  const char *what;
  std::vector<qpwb::Cell> cells;  // row 1 of a sheet of columns A-D, width 9
  const char *row;                // the table's line of row 1
};

// A centred label of 20 characters is 11 too long for its cell: 5 go to the left and 6 to the
// right. Between empty neighbours it therefore starts at character 20 of the line, 5 before column
// C; between filled ones only its characters 5 to 13 remain, "tred long".
TEST(Spill, LabelsRunOverEmptyNeighbours) {
  const SpillCase kCases[] = {
      {"left, over two empty cells",
       {qpwb::Label(0, 0, "a label of twenty-two", kLeft), qpwb::Int(3, 0, 1)},
       "1  a label of twenty-two                    1"},
      {"left, cut by its neighbour",
       {qpwb::Label(0, 0, "a label of twenty-two", kLeft), qpwb::Int(1, 0, 5), qpwb::Int(3, 0, 1)},
       "1  a label o          5                     1"},
      {"right, over the empty cells to its left",
       {qpwb::Int(0, 0, 1), qpwb::Label(3, 0, "right-aligned label", kRight)},
       "1          1              right-aligned label"},
      {"right, in the first column: cut at the table's edge",
       {qpwb::Label(0, 0, "right-aligned label", kRight), qpwb::Int(3, 0, 1)},
       "1  ned label                                1"},
      {"centred, both ways",
       {qpwb::Int(0, 0, 1), qpwb::Label(2, 0, "a centred long label", kCentre), qpwb::Blank(3, 0),
        qpwb::Int(4, 0, 2)},
       "1          1        a centred long label               2"},
      {"centred, blocked on both sides",
       {qpwb::Int(0, 0, 1), qpwb::Label(1, 0, "a centred long label", kCentre), qpwb::Int(2, 0, 2)},
       "1          1  tred long          2"},
      {"at the last column, past the table",
       {qpwb::Int(0, 0, 1), qpwb::Label(1, 0, "the last column's label", kLeft)},
       "1          1  the last column's label"},
  };
  for (const SpillCase &c : kCases) {
    qpwb::NotebookBuilder nb;
    nb.Header(qpwb::kVersionQpw).AddSheet({0, "S", c.cells}).Trailer().Eof();
    const std::string path = MakeTempDir() + "/spill.qpw";
    WriteFileBytes(path, nb.Bytes());
    ProgramRun run = RunQpwview({path});
    EXPECT_EQ(run.exitCode, 0) << c.what;
    // The heading line starts with blanks, so a line that starts with "1 " can only be the row
    // itself.
    const size_t row = run.out.find("\n1 ");
    // The test has to stop here on a miss: npos + 1 wraps to 0, and the comparison below would
    // silently take the first line of the output.
    ASSERT_NE(row, std::string::npos) << c.what << "\n" << run.out;
    EXPECT_EQ(run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1), c.row)
        << c.what << "\n"
        << run.out;
  }
}

// The number has 15 characters, so column A grows from 9 to 15. The 17 characters of the label
// leave B at 9 and are cut by the number in C, until --wide makes B 17 wide.
TEST(Spill, NumbersWidenTheirColumnAndWideKeepsEveryText) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0,
                 "S",
                 {qpwb::Float(0, 0, 1234567.8912345), qpwb::Label(1, 0, "a long label here"),
                  qpwb::Int(2, 0, 3)}})
      .Trailer()
      .Eof();
  const std::string path = MakeTempDir() + "/wide.qpw";
  WriteFileBytes(path, nb.Bytes());
  ProgramRun run = RunQpwview({path});
  EXPECT_EQ(run.out,
            "== S ==\n"
            "          A             B          C\n"
            "1  1234567.8912345  a long la          3\n");
  ProgramRun wide = RunQpwview({"--wide", path});
  EXPECT_EQ(wide.out,
            "== S ==\n"
            "          A                 B              C\n"
            "1  1234567.8912345  a long label here          3\n");
}

}  // namespace
}  // namespace qpwhost
