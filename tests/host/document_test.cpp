// The document built from routine calls: positions from breaks and the host's
// column range, text joined from pieces, sheet selection.
#include "host/model/document.h"

#include <gtest/gtest.h>

#include "host/model/host_document.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

// Opens a sheet in the order the builder is fed throughout these tests: type, then name, then one
// call a column, lettered from A and 9 wide.
void Sheet(const char *name, int columns, DocumentBuilder *b) {
  OnSectionType(QPW_SECTION_SHEET, b);
  OnSectionName(name, b);
  for (int c = 0; c < columns; ++c) {
    OnColumn(9, ColumnName(static_cast<uint32_t>(c)), b);
  }
}

// Sends one integer cell and its break. The cell call carries no position: the breaks and the
// range from OnQueryHost decide where it lands.
void Number(int32_t value, DocumentBuilder *b) {
  DataCellFields f;
  f.kind = QPW_CELL_INTEGER;
  f.intValue = value;
  OnDataCell(f, b);
  OnBreak(QPW_BREAK_CELL, b);
}

// A default DataCellFields stands for a cell with nothing in it. It still needs its break, since
// an empty cell takes up a place in the row.
void Empty(DocumentBuilder *b) {
  DataCellFields f;
  OnDataCell(f, b);
  OnBreak(QPW_BREAK_CELL, b);
}

TEST(Document, CellsTakeTheirPlacesRowByRow) {
  DocumentBuilder b;
  StartDocument(&b);
  Sheet("S", 3, &b);
  // The range is cut to the sheet: 1 to 255 on three columns leaves indexes 1 and 2, so each row
  // takes two cells.
  OnQueryHost(1, 255, &b);  // columns B and C
  Number(1, &b);
  Empty(&b);
  // The same range asked for again must not restart the sheet or the row count: the 2 that follows
  // lands in row 1, after the 1 and the empty cell of row 0.
  OnQueryHost(1, 255, &b);  // a read after a pause asks again
  Number(2, &b);
  Number(3, &b);
  Empty(&b);
  Empty(&b);
  const DocSection &s = b.doc.sections[0];
  EXPECT_EQ(s.firstColumn, 1u);
  EXPECT_EQ(s.columnCount, 2u);
  EXPECT_EQ(ShownColumn(s, 0).name, "B");
  ASSERT_EQ(s.rows.size(), 2u);  // the empty third row is not kept
  EXPECT_EQ(CellAt(s, 0, 0).shown, "1");
  EXPECT_EQ(CellAt(s, 0, 1).kind, CellKind::kNone);
  EXPECT_EQ(CellAt(s, 1, 0).shown, "2");
  EXPECT_EQ(CellAt(s, 1, 1).shown, "3");
}

TEST(Document, AFirstColumnBeyondTheSheetGetsOneCellPerRow) {
  DocumentBuilder b;
  StartDocument(&b);
  Sheet("S", 6, &b);
  // The sheet has columns 0 to 5, so 7 lies outside it. One column is shown all the same, named H
  // from its index, and with one cell a row the second number falls in row 1.
  OnQueryHost(7, 9, &b);
  Number(1, &b);
  Number(2, &b);
  const DocSection &s = b.doc.sections[0];
  EXPECT_EQ(s.columnCount, 1u);
  EXPECT_EQ(ShownColumn(s, 0).name, "H");
  EXPECT_EQ(ShownColumn(s, 0).width, 9u);
  EXPECT_EQ(CellAt(s, 1, 0).shown, "2");
  // Starting again on a used builder drops what it held: sections[0] below is the new sheet, not
  // the one with column H.
  StartDocument(&b);
  Sheet("S", 6, &b);
  // Here the first column, 5, is on the sheet but the last, 3, lies before it. That gives no
  // columns at all, unlike a first column beyond the sheet.
  OnQueryHost(5, 3, &b);
  OnBreak(QPW_BREAK_LAST_SECTION, &b);
  EXPECT_EQ(b.doc.sections[0].columnCount, 0u);
  EXPECT_TRUE(b.doc.sections[0].rows.empty());
}

TEST(Document, TextIsJoinedFromItsPieces) {
  DocumentBuilder b;
  StartDocument(&b);
  Sheet("S", 1, &b);
  OnQueryHost(0, 255, &b);
  OnTextCell(QPW_ALIGN_CENTRE, QPW_FONT_BOLD, "ab", &b);
  // The byte 0xE9 comes out as the UTF-8 pair C3 A9, so the joined text is one byte longer than
  // the pieces sent. The empty piece after it must neither change nor end the text.
  OnTextMore("c\xE9", &b);
  OnTextMore("", &b);
  OnBreak(QPW_BREAK_CELL, &b);
  const DocCell &c = CellAt(b.doc.sections[0], 0, 0);
  EXPECT_EQ(c.kind, CellKind::kText);
  EXPECT_EQ(c.text, "abc\xC3\xA9");
  EXPECT_EQ(c.shown, c.text);
  EXPECT_EQ(c.alignment, QPW_ALIGN_CENTRE);
  EXPECT_EQ(c.attributes, QPW_FONT_BOLD);
}

TEST(Document, DatesFollowTheOriginSent) {
  DocumentBuilder b;
  StartDocument(&b);
  Sheet("S", 1, &b);
  OnDateOrigin(2451545, &b);  // 1 January 2000
  OnQueryHost(0, 0, &b);
  DataCellFields f;
  f.kind = QPW_CELL_FLOAT;
  f.displayType = QPW_DISPLAY_DATE;
  f.flags = 0x214100;
  f.precision = 1672;
  // Counted from the origin above, 0 is 1 January 2000, so 1 is the day after, shown month first
  // as 01/02/00.
  f.floatValue = 1;
  OnDataCell(f, &b);
  OnBreak(QPW_BREAK_CELL, &b);
  EXPECT_EQ(CellAt(b.doc.sections[0], 0, 0).shown, "01/02/00");
}

TEST(Document, SheetsAreSelectedByNumberOrName) {
  DocumentBuilder b;
  StartDocument(&b);
  Sheet("Alpha", 1, &b);
  OnSectionType(QPW_SECTION_SHEET, &b);  // unnamed: "Sheet 2"
  OnSectionType(QPW_SECTION_GRAPH, &b);
  OnSectionName("Chart", &b);
  EXPECT_EQ(SectionLabel(b.doc.sections[1]), "Sheet 2");
  EXPECT_EQ(SectionLabel(b.doc.sections[2]), "Chart");
  // Numbers count sheets only, so "3" finds nothing although the graph is the third section. Names
  // match whatever their case, but a graph's name is no sheet, and neither is the label "Sheet 2"
  // made up for an unnamed one.
  struct Case {
    const char *which;
    const char *found;  // nullptr: no such sheet
  } const kCases[] = {{"1", "Alpha"}, {"alpha", "Alpha"}, {"2", "Sheet 2"},
                      {"3", nullptr}, {"Chart", nullptr}, {"Sheet 2", nullptr}};
  for (const Case &c : kCases) {
    // SelectSheet cuts the document down to the sheet it finds, so each case needs a fresh copy.
    Document doc = b.doc;
    std::string error;
    bool found = SelectSheet(c.which, &doc, &error);
    EXPECT_EQ(found, c.found != nullptr) << c.which;
    if (found) {
      ASSERT_EQ(doc.sections.size(), 1u);
      EXPECT_EQ(SectionLabel(doc.sections[0]), c.found);
    }
  }
}

TEST(HostDocument, RecordsOfTheCalls) {
  DocumentBuilder b;
  StartDocument(&b);
  HostCall call;
  call.id = SO_SET_SECTION_TYPE;
  call.args[0] = QPW_SECTION_SHEET;
  ApplyHostCall(call, &b);
  call = HostCall{};
  call.id = SO_EMIT_COLUMN;
  // The record is filled with zeros first, so the name ends after "AB" and the width is just the
  // one byte set, 12.
  call.record.assign(QPW_COLUMN_INFO_SIZE, 0);
  call.record[QPW_COLUMN_WIDTH] = 12;
  call.record[QPW_COLUMN_NAME] = 'A';
  call.record[QPW_COLUMN_NAME + 1] = 'B';
  ApplyHostCall(call, &b);
  ASSERT_EQ(b.doc.sections[0].columns.size(), 1u);
  EXPECT_EQ(b.doc.sections[0].columns[0].name, "AB");
  EXPECT_EQ(b.doc.sections[0].columns[0].width, 12u);
}

TEST(HostDocument, MessageForEveryOpenResult) {
  EXPECT_EQ(OpenStatusText(QPW_ERR_VERSION, 1429),
            "the library refused the notebook: its version word does not fit file id 1429");
  EXPECT_EQ(OpenStatusText(QPW_ERR_MEMORY, 1420),
            "the library refused the notebook: out of memory while listing its graphs");
  EXPECT_EQ(OpenStatusText(-9, 1420), "the library refused the notebook with status -9");
  SessionResult r;
  r.allocated = true;
  r.openResult = QPW_ERR_RECORD_75;
  EXPECT_EQ(SessionProblem(r, 1420), OpenStatusText(QPW_ERR_RECORD_75, 1420));
  r.openResult = QPW_OK;
  r.completed = true;
  EXPECT_EQ(SessionProblem(r, 1420), "");
  // A stall is reported even with completed still set from the step before, so it outranks a
  // reading that seems to have ended well.
  r.stalled = true;
  EXPECT_EQ(SessionProblem(r, 1420), "the library stopped: a read sent no break");
}

}  // namespace
}  // namespace qpwhost
