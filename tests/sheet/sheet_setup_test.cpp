// Sheet set-up: names, column descriptions, the used extent, long records and
// where the sheet's cells are found.
#include "sheet/sheet_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "sheet/expected_calls.h"
#include "sheet/manual_host.h"
#include "sheet/sheet_fixtures.h"
#include "support/notebook_session.h"

namespace {

using qpwb::NotebookBuilder;
using qpwtest::Column;
using qpwtest::Lines;
using qpwtest::SheetOf;

TEST(ColumnLetters, SpreadsheetLettersOfAnIndex) {
  const std::pair<int16_t, const char *> cases[] = {
      {0, "A"},     {25, "Z"},      {26, "AA"},      {27, "AB"},      {255, "IV"}, {701, "ZZ"},
      {702, "AAA"}, {18277, "ZZZ"}, {18278, "AAAA"}, {32767, "AVLH"}, {-1, ""},    {-32768, ""},
  };
  for (const auto &[n, letters] : cases) {
    char out[qpw::kColumnLettersSize] = {'?', '?', '?', '?', '?'};
    qpw::ColumnLetters(n, out);
    EXPECT_STREQ(out, letters) << n;
  }
}

// The calls a notebook's first sheet section starts with, up to SetDateOrigin.
Lines SheetStartOf(const NotebookBuilder &nb) {
  const auto r = qpwtest::TraceNotebook(nb.Bytes(), 0, {});
  Lines start;
  for (const std::string &line : r.lines) {
    start.push_back(line);
    if (line == qpwtest::DateOrigin()) {
      break;
    }
  }
  return start;
}

std::string SectionNameOf(const NotebookBuilder &nb) {
  const Lines start = SheetStartOf(nb);
  return start.size() > 1 ? start[1] : "";
}

TEST(SheetSetUp, SectionName) {
  struct Case {
    uint8_t index;
    std::vector<qpwb::ByteVector> nameBodies;  // sheet-name records, in order
    std::string expected;
  };
  const auto text = [](const std::string &s) { return qpwb::ByteVector(s.begin(), s.end()); };
  const Case cases[] = {
      {0, {}, "Sheet A"},
      {26, {}, "Sheet AA"},
      {255, {}, "Sheet IV"},
      {0, {text(std::string("Costs") + '\0')}, "Costs"},
      {0, {text("abc")}, "abc"},  // no NUL within the body
      {0, {text(std::string("Twenty-five characters!!") + '\0')}, "Twenty-five charact"},
      {0, {text(std::string("ab\0cd", 5))}, "ab"},
      {3, {{}}, "Sheet D"},  // an empty body changes nothing
      {3, {text("first"), {}}, "first"},
      {3, {text("first"), text("2nd")}, "2nd"},
  };
  for (const Case &c : cases) {
    NotebookBuilder nb;
    nb.Header().SheetBegin(c.index);
    for (const qpwb::ByteVector &body : c.nameBodies) {
      nb.Record(qpwb::kSheetName, body);
    }
    nb.Dimensions({}).SheetEnd().Eof();
    EXPECT_EQ(SectionNameOf(nb), qpwtest::SectionName(c.expected)) << c.expected;
  }
}

// The column descriptions of a sheet over columns 0 to `lastCol`.
Lines ColumnsOf(std::optional<int16_t> defaultWidth,
                const std::vector<std::pair<uint16_t, uint16_t>> &widths, uint16_t lastCol) {
  qpwb::Sheet sheet = SheetOf(0, {});
  sheet.defaultWidth = defaultWidth;
  sheet.widths = widths;
  sheet.dimensions = {{lastCol, 0}};
  NotebookBuilder nb;
  nb.Header().AddSheet(sheet).Eof();
  Lines start = SheetStartOf(nb);
  return Lines(start.begin() + 3, start.end() - 2);
}

TEST(SheetSetUp, DefaultWidthInCharacters) {
  // The division truncates toward zero: -100 gives 0, not -1.
  const std::pair<std::optional<int16_t>, uint32_t> cases[] = {
      {std::nullopt, 9}, {720, 5}, {143, 1}, {71, 0}, {-100, 0}};
  for (const auto &[raw, width] : cases) {
    EXPECT_EQ(ColumnsOf(raw, {}, 0), (Lines{Column(width, "A")})) << raw.value_or(0);
  }
}

TEST(SheetSetUp, ColumnWidthRecords) {
  // Columns 2 and 5 have records, one with its top two bits set.
  EXPECT_EQ(ColumnsOf(720, {{2, 1440}, {5, 0xC000 | 288}}, 6),
            (Lines{Column(5, "A"), Column(5, "B"), Column(10, "C"), Column(5, "D"), Column(5, "E"),
                   Column(2, "F"), Column(5, "G")}));
  // A record out of column order is not where the pending column says: the
  // columns after the first record get the default width.
  EXPECT_EQ(ColumnsOf(std::nullopt, {{1, 288}, {0, 1440}, {2, 1440}}, 2),
            (Lines{Column(9, "A"), Column(2, "B"), Column(9, "C")}));
}

TEST(SheetSetUp, DimensionsGiveTheLastColumnAndTheRowEnd) {
  // Entries (3, 9) and (1, 20), and 4 bytes left over that are skipped.
  qpwb::ByteVector body = {3, 0, 0, 0, 9, 0, 1, 0, 0, 0, 20, 0, 7, 7, 7, 7};
  NotebookBuilder nb;
  nb.Header().SheetBegin(0).Record(qpwb::kDimensions, body).SheetEnd().Eof();
  const auto r = qpwtest::TraceNotebook(nb.Bytes());
  size_t columns = 0;
  size_t cells = 0;
  for (const std::string &line : r.lines) {
    columns += line.rfind(R"({"fn":"EmitColumn")", 0) == 0 ? 1u : 0u;
    cells += line == qpwtest::Break(4, 0) ? 1u : 0u;
  }
  EXPECT_EQ(columns, 4u);
  EXPECT_EQ(cells, 4u * 21u);
  EXPECT_TRUE(r.session.completed);
}

TEST(SheetSetUp, LongRecordIsPassedByProbingForTheRecordAfterIt) {
  for (const size_t bodyLength : {size_t{10}, size_t{65536 + 10}, size_t{2 * 65536}}) {
    NotebookBuilder nb;
    nb.Header().SheetBegin(0).LongRecord(bodyLength).SheetName("After").Dimensions({{0, 0}});
    nb.CellRecord(qpwb::Int(0, 0, 1)).SheetEnd().Eof();
    const auto r = qpwtest::TraceNotebook(nb.Bytes());
    ASSERT_GT(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[1], qpwtest::SectionName("After")) << bodyLength;
    EXPECT_TRUE(r.session.completed);
  }
  // Without the record that follows, the probing runs into the end of the file.
  NotebookBuilder cut;
  cut.Header().SheetBegin(0).RecordWithLength(qpwb::kLong, 4, qpwb::ByteVector(70000, 1));
  const auto r = qpwtest::TraceNotebook(cut.Bytes());
  ASSERT_EQ(r.session.sections.size(), 1u);
  EXPECT_EQ(r.session.sections[0].status, -1);
}

TEST(SheetSetUp, CellsPositionIsTheFirstCellRecordOrTheEndOfTheHeader) {
  NotebookBuilder nb;
  nb.Header().SheetBegin(0).Dimensions({{0, 0}});
  const uint32_t firstCell = nb.Position();
  nb.CellRecord(qpwb::Int(0, 0, 1)).SheetEnd();
  nb.SheetBegin(1).Dimensions({{0, 0}});
  const uint32_t headerEnd = nb.Position();
  nb.Record(999, {1, 2, 3}).SheetEnd();
  nb.SheetBegin(2).Dimensions({{0, 0}}).Record(999, {1, 2, 3});
  const uint32_t afterOther = nb.Position();
  nb.CellRecord(qpwb::Int(0, 0, 1)).SheetEnd().Eof();
  qpwtest::ManualHost host(nb.Bytes());
  ASSERT_EQ(host.Open(), 0);
  const uint32_t expected[] = {firstCell, headerEnd, afterOther};
  for (uint8_t sheet = 0; sheet < 3; ++sheet) {
    ASSERT_EQ(host.Section(), 0);
    EXPECT_EQ(host.state->save.sheetCellsPos, expected[sheet]) << int{sheet};
    EXPECT_EQ(host.state->sheetPos[sheet], expected[sheet]) << int{sheet};
    host.Read();
  }
}

}  // namespace
