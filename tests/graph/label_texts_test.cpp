#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "graph/number_text.h"
#include "graph_fixture.h"

namespace qpw {
namespace {

using qpwb::ByteVector;
using qpwb::Cell;

// Styles 1-3: percent, currency, the first date format.
constexpr uint16_t kPercent = 1;
constexpr uint16_t kCurrency = 2;
constexpr uint16_t kDate = 3;

struct LabelFile {
  ByteVector bytes;
  uint32_t styles = 0;
  uint32_t cells = 0;
};

// The file header, the three styles, then `records` (the cells of sheet 0).
LabelFile MakeFile(const std::vector<Cell> &cells, const ByteVector &after = {}) {
  qpwb::NotebookBuilder nb;
  nb.Header();
  LabelFile f;
  f.styles = nb.Position();
  nb.Style(0x40).Style(0x30).Style(0x05);
  f.cells = nb.Position();
  for (const Cell &cell : cells) {
    nb.CellRecord(cell);
  }
  nb.Raw(after);
  f.bytes = nb.Bytes();
  return f;
}

ByteVector SheetEnd() {
  return qpwb::NotebookBuilder().SheetEnd().Bytes();
}

using Table = std::vector<std::array<char, kLabelSize>>;

// Fills a table of `capacity` entries, each "old" to begin with, from the
// range; checks that the reader is where it was.
Table Fill(const LabelFile &f, uint16_t firstRow, uint8_t firstCol, uint16_t lastRow,
           uint8_t lastCol, uint16_t capacity = 64) {
  MemoryNotebook file(f.bytes);
  file.st()->styleTablePos = f.styles;
  file.st()->fileId = 1420;
  file.st()->sheetPos[0] = f.cells;
  file.Seek(7);
  Table table(capacity);
  for (auto &entry : table) {
    std::strcpy(entry.data(), "old");
  }
  FillLabelTexts(firstRow, firstCol, lastRow, lastCol, 0, capacity,
                 reinterpret_cast<char(*)[kLabelSize]>(table.data()), file.st());
  EXPECT_EQ(file.Tell(), 7u);
  return table;
}

std::string Entry(const Table &t, size_t i) {
  return t[i].data();
}

TEST(FillLabelTexts, EveryCellKindByItsPlaceInTheRange) {
  // Rows 2-4 of columns 1-2, numbered down each column.
  const std::vector<Cell> cells = {
      qpwb::Int(0, 3, 99),  // left of the range
      qpwb::Int(1, 2, -42),
      qpwb::Float(1, 3, 2.9),
      qpwb::Label(1, 4, "a label longer than fifteen"),
      qpwb::FormulaText(2, 2, "formula text"),
      qpwb::Formula(2, 3, 12.0),
      qpwb::Blank(2, 4),
      qpwb::Int(2, 5, 77),  // below the range
  };
  const Table t = Fill(MakeFile(cells, SheetEnd()), 2, 1, 4, 2);
  EXPECT_EQ(Entry(t, 0), "-42");
  EXPECT_EQ(Entry(t, 1), "2");
  EXPECT_EQ(Entry(t, 2), "a label longer ");
  // The formula-string record's text from its seventh byte on: the prefix
  // character is part of the copied text.
  EXPECT_EQ(Entry(t, 3), "'formula text");
  EXPECT_EQ(Entry(t, 4), "old");  // a numeric formula result leaves the entry
  EXPECT_EQ(Entry(t, 5), "old");  // so does a blank cell
  EXPECT_EQ(Entry(t, 6), "old");
}

TEST(FillLabelTexts, ValuesByTheirCellStyles) {
  const std::vector<Cell> cells = {
      qpwb::Int(0, 0, 5, kPercent), qpwb::Int(0, 1, 5, kCurrency), qpwb::Float(0, 2, 60.5, kDate),
      qpwb::Int(0, 3, 7),           qpwb::Int(0, 4, 0, kDate),
  };
  const Table t = Fill(MakeFile(cells, SheetEnd()), 0, 0, 4, 0);
  EXPECT_EQ(Entry(t, 0), "500%");
  EXPECT_EQ(Entry(t, 1), "$5");
  EXPECT_EQ(Entry(t, 2), "02/29/00");
  EXPECT_EQ(Entry(t, 3), "7");
  EXPECT_EQ(Entry(t, 4), "old");  // serial 0 is no date
}

TEST(FillLabelTexts, TextResultWithoutItsStringRecord) {
  qpwb::NotebookBuilder nb;
  ByteVector body = qpwb::CellHeaderBody(0, 0, 0, 0);
  body.insert(body.end(), {0xFE, 0xFF, 0, 0, 0, 0, 0xF0, 0xFF});
  nb.Record(qpwb::kFormulaCell, body).CellRecord(qpwb::Int(0, 1, 3)).SheetEnd();
  const Table t = Fill(MakeFile({}, nb.Bytes()), 0, 0, 1, 0);
  EXPECT_EQ(Entry(t, 0), "-2");
  EXPECT_EQ(Entry(t, 1), "3");
}

TEST(FillLabelTexts, CellsBeyondTheTableLandInItsLastEntry) {
  std::vector<Cell> cells;
  for (uint16_t row = 0; row < 20; ++row) {
    cells.push_back(qpwb::Int(0, row, static_cast<int16_t>(row + 100)));
  }
  const Table t = Fill(MakeFile(cells, SheetEnd()), 0, 0, 19, 0, 16);
  EXPECT_EQ(Entry(t, 14), "114");
  EXPECT_EQ(Entry(t, 15), "119");
}

TEST(FillLabelTexts, TheScanEnds) {
  struct Case {
    const char *what;
    ByteVector after;
    std::string entry1;
  };
  // A short record ends the scan even when its next bytes read as a cell
  // position inside the range; a longer record of any type outside the range
  // by its first bytes is skipped; one inside ends the scan.
  const ByteVector inRange = qpwb::CellHeaderBody(0, 0, 1, 0);
  const ByteVector outside = qpwb::CellHeaderBody(9, 0, 1, 0);
  const ByteVector later = qpwb::NotebookBuilder().CellRecord(qpwb::Int(0, 1, 5)).Bytes();
  const auto then = [&later](qpwb::NotebookBuilder nb) {
    nb.Raw(later);
    return nb.Bytes();
  };
  const Case cases[] = {
      {"sheet end", then(qpwb::NotebookBuilder().SheetEnd()), "old"},
      {"record 100 outside", then(qpwb::NotebookBuilder().Record(100, outside)), "5"},
      {"record 100 inside", then(qpwb::NotebookBuilder().Record(100, inRange)), "old"},
      {"end of the file", {}, "old"},
      // The value's high byte lies past the end: it reads as 0xFF.
      {"a cell cut by the end of the file", ByteVector(later.begin(), later.end() - 1), "-251"},
  };
  for (const Case &c : cases) {
    const Table t = Fill(MakeFile({qpwb::Int(0, 0, 1)}, c.after), 0, 0, 1, 0);
    EXPECT_EQ(Entry(t, 0), "1") << c.what;
    EXPECT_EQ(Entry(t, 1), c.entry1) << c.what;
  }
}

TEST(FillLabelTexts, RangesAtTheSheetEdge) {
  const std::vector<Cell> cells = {qpwb::Int(254, 65535, 1), qpwb::Int(255, 65534, 2),
                                   qpwb::Int(255, 65535, 3)};
  const LabelFile f = MakeFile(cells, SheetEnd());
  const Table t = Fill(f, 65534, 254, 65535, 255);
  EXPECT_EQ(Entry(t, 0), "old");
  EXPECT_EQ(Entry(t, 1), "1");
  EXPECT_EQ(Entry(t, 2), "2");
  EXPECT_EQ(Entry(t, 3), "3");
  // A range whose last cell lies before its first holds no cell.
  const Table inverted = Fill(f, 65535, 255, 65534, 254);
  for (size_t i = 0; i < inverted.size(); ++i) {
    EXPECT_EQ(Entry(inverted, i), "old") << i;
  }
}

TEST(FillLabelTexts, ASheetNeverSetUpFillsNothing) {
  MemoryNotebook file(MakeFile({qpwb::Int(0, 0, 1)}).bytes);
  char table[4][kLabelSize] = {"old", "old", "old", "old"};
  FillLabelTexts(0, 0, 3, 0, 5, 4, table, file.st());
  EXPECT_STREQ(table[0], "old");
}

}  // namespace
}  // namespace qpw
