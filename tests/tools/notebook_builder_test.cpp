/*
 * Pins the byte layout that the notebook builder writes: a 16-bit type, a 16-bit length, both low
 * byte first, then the body. The tests of single records compare with literal bytes. Those of
 * whole sheets and graphs compare with the same content built from single-record calls, so they
 * rest on the former. The last test walks random notebooks from record to record by their length
 * fields.
 */
#include "builder/notebook_builder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "builder/random_notebook.h"

namespace qpwb {
namespace {

using Bytes = ByteVector;

// Returns a copy, so the bytes outlast the temporary builder of a chained expression.
Bytes Of(const NotebookBuilder &nb) {
  return nb.Bytes();
}

TEST(NotebookBuilder, HeaderAndEndRecords) {
  EXPECT_EQ(Of(NotebookBuilder().Header(kVersionQpw)), (Bytes{0, 0, 2, 0, 0x01, 0x10}));
  EXPECT_EQ(Of(NotebookBuilder().Header(kVersionQpw6)), (Bytes{0, 0, 2, 0, 0x02, 0x10}));
  EXPECT_EQ(Of(NotebookBuilder().Eof()), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(Of(NotebookBuilder().Trailer(409, {7})), (Bytes{0x99, 0x01, 1, 0, 7}));
  // The stated length, 9, is written as given although only two bytes follow.
  EXPECT_EQ(Of(NotebookBuilder().RecordWithLength(75, 9, {1, 2})), (Bytes{75, 0, 9, 0, 1, 2}));
}

TEST(NotebookBuilder, CellRecordOfEachType) {
  struct Case {
    Cell cell;
    Bytes bytes;
  };
  // Each body starts with column, sheet 2, row and a word that holds the style times 8: style
  // 0x0FFF gives 0x7FF8, so 0xF8, 0x7F. The label's length of 10 is these 6 bytes, the alignment
  // prefix, two letters and a closing zero.
  const Case cases[] = {
      {Blank(3, 0x0102, 1), {12, 0, 6, 0, 3, 2, 0x02, 0x01, 8, 0}},
      {Int(0, 5, -2, 0x0FFF), {13, 0, 8, 0, 0, 2, 5, 0, 0xF8, 0x7F, 0xFE, 0xFF}},
      {Float(1, 0, 2.75), {14, 0, 14, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0x40}},
      {Label(2, 1, "ab", '"', 2), {15, 0, 10, 0, 2, 2, 1, 0, 16, 0, '"', 'a', 'b', 0}},
      {Formula(0, 0, 1.0), {16, 0, 14, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {FormulaText(4, 9, "x", '^'),
       {16, 0, 14, 0, 4, 2, 9, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0xF0, 0xFF,  // cached result: text
        51, 0, 9,  0, 4, 2, 9, 0, 0, 0, '^', 'x', 0}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Of(NotebookBuilder().CellRecord(c.cell, 2)), c.bytes) << int(c.cell.kind);
  }
}

TEST(NotebookBuilder, StyleRecordsFollowTheHeaderVersion) {
  EXPECT_EQ(Of(NotebookBuilder().Style(0x32, 3, 1)),
            (Bytes{206, 0, 8, 0, 0x32, 3, 0, 0, 1, 0, 0, 0}));
  // The header has to be written first: it makes the later style body 12 bytes long instead of 8.
  const Bytes wide = Of(NotebookBuilder().Header(kVersionQpw6).Style(0x05, 1, 2));
  EXPECT_EQ(Bytes(wide.begin() + 6, wide.end()),
            (Bytes{206, 0, 12, 0, 0x05, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
  // The fill byte shows which places carry no argument: all but 0, 1 and 4.
  EXPECT_EQ(StyleBody(1, 2, 3, false, 0xAA), (Bytes{1, 2, 0xAA, 0xAA, 3, 0xAA, 0xAA, 0xAA}));
}

TEST(NotebookBuilder, GlobalRecords) {
  EXPECT_EQ(Of(NotebookBuilder().Font(0x21, {9})), (Bytes{207, 0, 4, 0, 0, 0, 0x21, 9}));
  EXPECT_EQ(Of(NotebookBuilder().CustomFormat(3, "0%")), (Bytes{230, 0, 5, 0, 3, 0, '0', '%', 0}));
  EXPECT_EQ(Of(NotebookBuilder().GraphName("G")), (Bytes{0x59, 0x02, 2, 0, 'G', 0}));
  // The length field says 3, yet 75 body bytes follow, so a reader has to know this type's size.
  const Bytes fixed = Of(NotebookBuilder().Record833(3));
  ASSERT_EQ(fixed.size(), 4u + 75u);
  EXPECT_EQ(Bytes(fixed.begin(), fixed.begin() + 4), (Bytes{0x41, 0x03, 3, 0}));
  // Two records: the given body, then record 804, here with 16 bytes after its header and below
  // with none.
  EXPECT_EQ(Of(NotebookBuilder().GraphEnd({0x24, 0x24}, 16)).size(), 4u + 2u + 4u + 16u);
  EXPECT_EQ(Of(NotebookBuilder().GraphEnd({9})), (Bytes{0x1F, 0x03, 1, 0, 9, 0x24, 0x03, 0, 0}));
}

TEST(NotebookBuilder, LongRecordIsFollowedBy802) {
  // The 16-bit length field keeps just the low half of 65539, which is 3.
  const Bytes bytes = Of(NotebookBuilder().LongRecord(65536 + 3));
  ASSERT_EQ(bytes.size(), 4u + 65539u + 4u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x8B, 0x03, 3, 0}));
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x22, 0x03, 0, 0}));
}

TEST(NotebookBuilder, GraphRangeRecords) {
  // All six values differ, so a swapped field would show. The body regroups them as 1, 7, 0x0203,
  // then 4, 8, 0x0506.
  const Range range{1, 0x0203, 4, 0x0506, 7, 8};
  EXPECT_EQ(Of(NotebookBuilder().RangeRecord(kSeriesRange, range)),
            (Bytes{0xC6, 0x02, 10, 0, 0, 0, 1, 7, 3, 2, 4, 8, 6, 5}));
  EXPECT_EQ(Of(NotebookBuilder().SeriesCount(2).NextSeries().LegendText("L")),
            (Bytes{0xC2, 0x02, 2, 0, 2, 0, 0xC4, 0x02, 0, 0, 0xC8, 0x02, 2, 0, 'L', 0}));
  EXPECT_EQ(Of(NotebookBuilder().GraphSettings({5, 6})),
            (Bytes{0xCD, 0x02, 0, 0, 0xDA, 0x02, 2, 0, 5, 6}));
}

TEST(NotebookBuilder, SheetIsWrittenColumnMajor) {
  Sheet sheet;
  sheet.index = 1;
  sheet.name = "S";
  sheet.defaultWidth = 720;
  sheet.widths = {{2, 0x4000 | 288}};
  // Expected in the order (0, 1), (0, 3), (1, 0): by column, then by row. The dimensions' far
  // corner {1, 3} joins the highest column and the highest row, which come from different cells.
  sheet.cells = {Int(1, 0, 10), Int(0, 3, 20), Int(0, 1, 30)};
  const Bytes expected = Of(NotebookBuilder()
                                .SheetBegin(1)
                                .SheetName("S")
                                .DefaultWidth(720)
                                .ColumnWidth(2, 0x4000 | 288)
                                .Dimensions({{0, 0}, {1, 3}})
                                .CellRecord(Int(0, 1, 30), 1)
                                .CellRecord(Int(0, 3, 20), 1)
                                .CellRecord(Int(1, 0, 10), 1)
                                .SheetEnd());
  EXPECT_EQ(Of(NotebookBuilder().AddSheet(sheet)), expected);
  EXPECT_EQ(Of(NotebookBuilder().Dimensions({{3, 9}})), (Bytes{150, 0, 6, 0, 3, 0, 0, 0, 9, 0}));
  // An empty sheet gets no name or width record, and its dimensions record has no body.
  EXPECT_EQ(Of(NotebookBuilder().AddSheet(Sheet{})),
            (Bytes{202, 0, 1, 0, 0, 150, 0, 0, 0, 203, 0, 0, 0}));
}

TEST(NotebookBuilder, HeaderExampleReadsAsAList) {
  NotebookBuilder nb;
  nb.Header(kVersionQpw)
      .Style(0x32, 3, 1)
      .Font(0x01)
      .AddSheet({0, "Data", {Int(0, 0, 7), Label(1, 0, "x")}})
      .Trailer()
      .Eof();
  const Bytes expected = Of(NotebookBuilder()
                                .Header(kVersionQpw)
                                .Style(0x32, 3, 1)
                                .Font(0x01)
                                .SheetBegin(0)
                                .SheetName("Data")
                                .Dimensions({{0, 0}, {1, 0}})
                                .CellRecord(Int(0, 0, 7))
                                .CellRecord(Label(1, 0, "x"))
                                .SheetEnd()
                                .Trailer(kTrailer)
                                .Eof());
  EXPECT_EQ(nb.Bytes(), expected);
  EXPECT_EQ(nb.Position(), expected.size());
}

TEST(NotebookBuilder, GraphDefinition) {
  Graph graph;
  graph.name = "G";
  // The empty legend of the second series writes no record, and NextSeries stands between the
  // series, not after the last.
  graph.series = {{Range{0, 0, 0, 4}, "a"}, {Range{1, 0, 1, 4}, ""}};
  const Bytes expected = Of(NotebookBuilder()
                                .GraphName("G")
                                .SeriesCount(2)
                                .RangeRecord(kSeriesRange, graph.series[0].range)
                                .LegendText("a")
                                .NextSeries()
                                .RangeRecord(kSeriesRange, graph.series[1].range)
                                .GraphEnd());
  EXPECT_EQ(Of(NotebookBuilder().AddGraph(graph)), expected);
}

// Walks the records of a notebook written by MakeRandomNotebook.
TEST(RandomNotebook, IsDeterministicAndWellFramed) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const RandomNotebook a = MakeRandomNotebook(seed, {4, 12, 40, 300, 2});
    EXPECT_EQ(a.bytes, MakeRandomNotebook(seed, {4, 12, 40, 300, 2}).bytes);
    ASSERT_FALSE(a.sheets.empty());
    // Starts after the header record: 4 bytes and the 2-byte version.
    size_t pos = 6;
    int sheetBegins = 0;
    uint16_t type = 0;
    while (pos + 4 <= a.bytes.size()) {
      type = static_cast<uint16_t>(a.bytes[pos] | a.bytes[pos + 1] << 8);
      const size_t length = static_cast<size_t>(a.bytes[pos + 2] | a.bytes[pos + 3] << 8);
      sheetBegins += type == kSheetBegin;
      pos += 4 + length;
      if (type == kGraphEnd) {
        pos += 4;  // the empty record 804 after it
      }
    }
    // A wrong length would carry the walk past the end or stop it on a false type; `type` still
    // holds that of the last record walked.
    EXPECT_EQ(pos, a.bytes.size());
    EXPECT_EQ(type, kEndOfFile);
    EXPECT_EQ(sheetBegins, static_cast<int>(a.sheets.size()));
  }
}

}  // namespace
}  // namespace qpwb
