/*
 * Feeds records made in memory to ReadPoint and checks the status, cell address and value of each
 * point, as well as where the reader stands afterwards. ReadPoint returns the status and fills the
 * address arguments, but leaves the value and the label text in the filter state, so they have to
 * be collected before the next call. ReadAll does this and keeps the closing kPointEnd as a point
 * too, so n points give n + 1 entries.
 */
#include "graph/read_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "graph_fixture.h"

namespace qpw {
namespace {

using qpwb::ByteVector;

struct Point {
  uint16_t status;
  uint16_t row, column, sheet;
  int32_t valueInt;
  double valueScaled;
  std::string text;  // for labels
};

// Reads points from the start of `bytes` until the reader reports the end.
std::vector<Point> ReadAll(const ByteVector &bytes, int32_t scaleExp,
                           std::vector<uint32_t> *positions = nullptr) {
  MemoryNotebook file(bytes);
  file.graph().scaleExp = scaleExp;
  std::vector<Point> points;
  // The bound makes a reader that never reports the end fail the test instead of hanging it.
  for (int guard = 0; guard < 100; ++guard) {
    Point p{};
    p.status = ReadPoint(&p.row, &p.column, &p.sheet, file.st());
    p.valueInt = file.st()->valueInt;
    p.valueScaled = file.st()->valueScaled;
    if (p.status == kPointLabel) {
      p.text = file.st()->textBuf;
    }
    points.push_back(p);
    if (positions != nullptr) {
      positions->push_back(file.Tell());
    }
    if (p.status == kPointEnd) {
      break;
    }
  }
  return points;
}

ByteVector FormulaRecord(uint8_t col, uint16_t row, const std::vector<uint8_t> &result) {
  ByteVector body = qpwb::CellHeaderBody(col, 0, row, 0);
  body.insert(body.end(), result.begin(), result.end());
  body.insert(body.end(), {1, 2, 3});  // the formula itself
  return body;
}

TEST(ReadPoint, EveryCellKind) {
  qpwb::NotebookBuilder nb;
  // The result bytes 34 12 ... F0 FF are read as the integer 0x1234, 4660, and not as a double.
  // The last cell lies behind the end of the sheet and must not appear.
  nb.CellRecord(qpwb::Int(1, 2, 7), 3)
      .CellRecord(qpwb::Float(1, 3, 2.75))
      .CellRecord(qpwb::Float(1, 4, -2.75))
      .CellRecord(qpwb::Label(1, 5, "abcdefghijklmnopqrstuvwxyz"))
      .CellRecord(qpwb::Label(1, 6, "short", '"', 4))
      .CellRecord(qpwb::Blank(1, 7))
      .CellRecord(qpwb::FormulaText(1, 8, "text result"))
      .CellRecord(qpwb::Formula(1, 9, -4.5))
      .Record(qpwb::kFormulaCell, FormulaRecord(1, 10, {0x34, 0x12, 0, 0, 0, 0, 0xF0, 0xFF}))
      .CellRecord(qpwb::Int(1, 11, -1))
      .SheetEnd()
      .CellRecord(qpwb::Int(1, 12, 5));
  const std::vector<Point> points = ReadAll(nb.Bytes(), 2);
  struct Expected {
    uint16_t status;
    uint16_t row;
    int32_t valueInt;
    double valueScaled;
  };
  // valueInt is cut toward zero, while valueScaled is taken from the full value: 2.75 with
  // exponent 2 gives 2 and 275. Labels and empty points set both to 0.
  const Expected expected[] = {
      {kPointNumber, 2, 7, 700.0},      {kPointNumber, 3, 2, 275.0},
      {kPointNumber, 4, -2, -275.0},    {kPointLabel, 5, 0, 0.0},
      {kPointLabel, 6, 0, 0.0},         {kPointEmpty, 7, 0, 0.0},
      {kPointEmpty, 8, 0, 0.0},         {kPointNumber, 9, -4, -450.0},
      {kPointNumber, 10, 4660, 466000}, {kPointNumber, 11, -1, -100.0},
      {kPointEnd, 0, 0, 0.0},
  };
  ASSERT_EQ(points.size(), std::size(expected));
  // The last entry is the end mark, of which only the status is compared.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    EXPECT_EQ(points[i].status, expected[i].status) << i;
    EXPECT_EQ(points[i].row, expected[i].row) << i;
    EXPECT_EQ(points[i].column, 1) << i;
    EXPECT_EQ(points[i].valueInt, expected[i].valueInt) << i;
    EXPECT_DOUBLE_EQ(points[i].valueScaled, expected[i].valueScaled) << i;
  }
  EXPECT_EQ(points[0].sheet, 3);
  // Label text is cut to 17 characters, a to q of the 26 letters.
  EXPECT_EQ(points[3].text, "abcdefghijklmnopq");
  EXPECT_EQ(points[4].text, std::string("short\0", 6).c_str());
  EXPECT_EQ(points.back().status, kPointEnd);
}

TEST(ReadPoint, LeavesTheReaderOnTheNextRecord) {
  qpwb::NotebookBuilder nb;
  nb.CellRecord(qpwb::FormulaText(0, 0, "t"));  // 16 + 51
  const uint32_t afterFormula = nb.Position();
  nb.Record(qpwb::kIntegerCell, {0, 0});  // shorter than a cell header
  const uint32_t afterShort = nb.Position();
  nb.Record(qpwb::kFloatCell, qpwb::CellHeaderBody(0, 0, 1, 0));  // no value
  const uint32_t afterNoValue = nb.Position();
  nb.Record(qpwb::kFormulaCell, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF});  // result cut short
  const uint32_t afterCut = nb.Position();
  nb.SheetEnd();
  const uint32_t afterEnd = nb.Position();
  std::vector<uint32_t> positions;
  const std::vector<Point> points = ReadAll(nb.Bytes(), 0, &positions);
  ASSERT_EQ(points.size(), 5u);
  // Whatever a short record lacks, reading resumes exactly at the next one. The statuses of the
  // three cut records are not checked.
  EXPECT_EQ(positions,
            (std::vector<uint32_t>{afterFormula, afterShort, afterNoValue, afterCut, afterEnd}));
  EXPECT_EQ(points[0].status, kPointEmpty);
  EXPECT_EQ(points[4].status, kPointEnd);
}

TEST(ReadPoint, EndOfTheFile) {
  const std::vector<Point> points = ReadAll({}, 0);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].status, kPointEnd);
  EXPECT_EQ(points[0].valueInt, 0);
}

}  // namespace
}  // namespace qpw
