// The model built from routine calls: positions from breaks and the host's
// column range, text joined from pieces, rows handed on as they complete,
// sheet selection.
#include "host/model/notebook_model.h"

#include <gtest/gtest.h>

#include <map>

#include "host/model/section_selection.h"
#include "host/session/problems.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

// Keeps what a writer is given: the sheets and every non-blank cell by
// (sheet, row, shown column).
struct Recorder : Writer {
  std::vector<SheetInfo> sheets;
  std::vector<std::string> graphs;
  // Cells are filed by sheet number, row and index among the shown columns, which is not the
  // sheet's own column: with B shown first, B is index 0.
  std::map<std::tuple<uint32_t, uint32_t, size_t>, DocCell> cells;
  std::vector<uint32_t> rows;  // row numbers in the order sent
  void BeginSheet(const SheetInfo &s) override { sheets.push_back(s); }
  void Row(const SheetInfo &s, const RowCells &row) override {
    rows.push_back(row.row);
    // A writer may count on these two rules: a row sent has at least one cell, and its last cell
    // is not blank. Blanks at the end are cut off and a row of nothing but blanks is not sent.
    EXPECT_FALSE(row.cells.empty());
    EXPECT_FALSE(IsBlank(row.cells.back()));
    // Blanks between filled cells do stay in the row, so that the index keeps matching the shown
    // column. They are left out of the map only.
    for (size_t i = 0; i < row.cells.size(); ++i) {
      if (!IsBlank(row.cells[i])) {
        cells[{s.number, row.row, i}] = row.cells[i];
      }
    }
  }
  void Graph(const GraphInfo &g, const Drawing &) override { graphs.push_back(SectionLabel(g)); }
  // Gives "-" for a place where nothing was recorded, so a missing cell shows up as a failed
  // comparison instead of an exception.
  std::string Shown(uint32_t sheet, uint32_t row, size_t index) {
    auto it = cells.find({sheet, row, index});
    return it == cells.end() ? "-" : it->second.shown;
  }
};

// Plays the library's part: each helper packs a HostCall the way the library lays it out and puts
// it through ApplyCall. The code page is declared before the model, so it is destroyed after it.
struct Calls {
  CodePageHolder codePage;
  NotebookModel model;
  // The page is opened before the model starts with it. The writers are plain pointers, which is
  // why each test declares its writer before its Calls.
  explicit Calls(std::vector<Writer *> writers) {
    OpenCodePage(kDefaultCodePage, &codePage.page);
    StartModel(writers, &codePage.page, &model);
  }
  // Most calls need just an id and a first argument. The record and text are the bytes the library
  // sent; the answer is what the host replied to a query.
  void Call(int32_t id, uint32_t a0 = 0, std::vector<uint8_t> record = {},
            std::vector<uint8_t> text = {}, uint32_t answer = 0) {
    HostCall call;
    call.id = id;
    call.args[0] = a0;
    call.record = std::move(record);
    call.text = std::move(text);
    call.answer = answer;
    ApplyCall(call, &model);
  }
  void Sheet(const char *name, int columns) {
    Call(SO_SET_SECTION_TYPE, QPW_SECTION_SHEET);
    // The name goes out without its closing zero, so its length is that of the byte vector.
    Call(SO_SET_SECTION_NAME, 0, {}, std::vector<uint8_t>(name, name + strlen(name)));
    for (int c = 0; c < columns; ++c) {
      std::vector<uint8_t> r(QPW_COLUMN_INFO_SIZE, 0);
      r[QPW_COLUMN_WIDTH] = 9;
      // One letter a column, so this serves for up to 26 columns. The zeros around it end the
      // name.
      r[QPW_COLUMN_NAME] = static_cast<uint8_t>('A' + c);
      Call(SO_EMIT_COLUMN, 0, r);
    }
  }
  // The answer packs two 16-bit numbers, the first column in the low half and the last in the high
  // half: Range(1, 255) sends 0x00FF0001.
  void Range(uint32_t first, uint32_t last) { Call(SO_QUERY_HOST, 1, {}, {}, first | last << 16); }
  void Number(int32_t value) {
    std::vector<uint8_t> r(QPW_DATA_CELL_SIZE, 0);
    r[QPW_CELL_KIND] = QPW_CELL_INTEGER;
    // Only the lowest byte of the value is written, so a test can send 0 to 255 and no more.
    r[QPW_CELL_VALUE] = static_cast<uint8_t>(value);
    Call(SO_EMIT_DATA_CELL, 0, r);
    Call(SO_EMIT_BREAK, QPW_BREAK_CELL);
  }
  void Empty() {
    std::vector<uint8_t> r(QPW_DATA_CELL_SIZE, 0);
    r[QPW_CELL_KIND] = QPW_CELL_EMPTY;
    Call(SO_EMIT_DATA_CELL, 0, r);
    Call(SO_EMIT_BREAK, QPW_BREAK_CELL);
  }
};

TEST(NotebookModel, CellsTakeTheirPlacesRowByRow) {
  Recorder rec;
  Calls c({&rec});
  c.Sheet("S", 3);
  c.Range(1, 255);  // columns B and C
  c.Number(1);
  c.Empty();
  c.Range(1, 255);  // a read after a pause asks again
  // These two fill row 1, which is never sent but still counts: the 2 and 3 that follow are row 2,
  // and the rows seen are 0 and 2.
  c.Empty();
  c.Empty();
  c.Number(2);
  c.Number(3);
  c.Empty();
  c.Empty();
  c.Call(SO_EMIT_BREAK, QPW_BREAK_LAST_SECTION);
  ASSERT_EQ(rec.sheets.size(), 1u);
  EXPECT_EQ(rec.sheets[0].firstColumn, 1u);
  EXPECT_EQ(rec.sheets[0].columnCount, 2u);
  EXPECT_EQ(ShownColumn(rec.sheets[0], 0).name, "B");
  // The empty second and fourth rows are not sent.
  EXPECT_EQ(rec.rows, (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(rec.Shown(1, 0, 0), "1");
  EXPECT_EQ(rec.Shown(1, 2, 0), "2");
  EXPECT_EQ(rec.Shown(1, 2, 1), "3");
}

TEST(NotebookModel, AFirstColumnBeyondTheSheetGetsOneCellPerRow) {
  Recorder rec;
  Calls c({&rec});
  c.Sheet("S", 6);
  c.Range(7, 9);
  c.Number(1);
  c.Number(2);
  // A new sheet also finishes the one before it. Sheets are numbered from 1, so the cells of S are
  // filed under 1.
  c.Sheet("T", 6);
  // The last column lies before the first, which leaves the sheet with no columns; it is still
  // handed to the writer.
  c.Range(5, 3);
  c.Call(SO_EMIT_BREAK, QPW_BREAK_LAST_SECTION);
  ASSERT_EQ(rec.sheets.size(), 2u);
  EXPECT_EQ(rec.sheets[0].columnCount, 1u);
  EXPECT_EQ(ShownColumn(rec.sheets[0], 0).name, "H");
  EXPECT_EQ(ShownColumn(rec.sheets[0], 0).width, 9u);
  EXPECT_EQ(rec.Shown(1, 1, 0), "2");
  EXPECT_EQ(rec.sheets[1].columnCount, 0u);
}

TEST(NotebookModel, TextIsJoinedFromItsPiecesAndARowCutShortIsKept) {
  Recorder rec;
  Calls c({&rec});
  c.Sheet("S", 2);
  // The sheet has two columns and only one cell is sent, so the row never fills up and has to be
  // handed on by EndSection.
  c.Range(0, 255);
  std::vector<uint8_t> header(QPW_TEXT_CELL_HEADER_SIZE, 0);
  header[QPW_TEXT_ALIGNMENT] = QPW_ALIGN_CENTRE;
  header[QPW_TEXT_ATTRIBUTES] = QPW_FONT_BOLD;
  c.Call(SO_EMIT_TEXT_CELL, 0, header, {'a', 'b'});
  c.Call(SO_EMIT_TEXT_MORE, 0, {}, {'c', 0xE9});
  // An empty piece adds nothing, and the text stays open until the break.
  c.Call(SO_EMIT_TEXT_MORE, 0, {}, {});
  c.Call(SO_EMIT_BREAK, QPW_BREAK_CELL);
  EndSection(&c.model);  // the reading stopped inside the row
  const DocCell &cell = rec.cells.at({1, 0, 0});
  EXPECT_EQ(cell.kind, CellKind::kText);
  EXPECT_EQ(cell.text, "abc\xC3\xA9");
  EXPECT_EQ(cell.shown, cell.text);
  EXPECT_EQ(cell.alignment, QPW_ALIGN_CENTRE);
  EXPECT_EQ(cell.attributes, QPW_FONT_BOLD);
}

TEST(NotebookModel, SectionsArePickedByNumberOrName) {
  SectionLister lister;
  Calls c({&lister});
  c.Sheet("Alpha", 1);
  c.Call(SO_SET_SECTION_TYPE, QPW_SECTION_SHEET);  // unnamed: "Sheet 2"
  c.Call(SO_SET_SECTION_TYPE, QPW_SECTION_GRAPH);
  c.Call(SO_SET_SECTION_NAME, 0, {}, {'C', 'h', 'a', 'r', 't'});
  // No later section or break closes the chart, so without this call the lister would not have
  // been given the last section.
  EndSection(&c.model);
  ASSERT_EQ(lister.sections().size(), 3u);
  // With nothing asked for, every section is picked; asking for sheets alone leaves out the
  // graphs, and the other way round. Sheets and graphs are numbered apart, so graph 1 is the third
  // section. A name is looked up only among its own kind, which is why "Chart" fails as a sheet
  // and "Alpha" as a graph.
  struct Case {
    std::vector<std::string> sheets, graphs;
    std::vector<bool> picked;  // empty: a usage error
    const char *error;
  } const kCases[] = {
      {{}, {}, {true, true, true}, ""},
      {{"1"}, {}, {true, false, false}, ""},
      {{"alpha", "2"}, {}, {true, true, false}, ""},
      {{}, {"Chart"}, {false, false, true}, ""},
      {{"2"}, {"1"}, {false, true, true}, ""},
      {{"3"}, {}, {}, "the notebook has no sheet number 3"},
      {{"Chart"}, {}, {}, "the notebook has no sheet named Chart"},
      {{}, {"Alpha"}, {}, "the notebook has no graph named Alpha"},
  };
  for (const Case &k : kCases) {
    std::vector<bool> picked;
    std::string error;
    EXPECT_EQ(PickSections(lister.sections(), k.sheets, k.graphs, &picked, &error),
              !k.picked.empty());
    // The picks are compared only when the call succeeds; the error text is compared in both cases
    // and must be empty on success.
    if (!k.picked.empty()) {
      EXPECT_EQ(picked, k.picked);
    }
    EXPECT_EQ(error, k.error);
  }
}

TEST(Problems, MessageForEveryOpenResult) {
  EXPECT_EQ(OpenStatusText(QPW_ERR_VERSION, 1429),
            "the library refused the notebook: its version word does not fit file id 1429");
  EXPECT_EQ(OpenStatusText(QPW_ERR_MEMORY, 1420),
            "the library refused the notebook: out of memory while listing its graphs");
  EXPECT_EQ(OpenStatusText(-9, 1420), "the library refused the notebook with status -9");
  SessionResult r;
  r.allocated = true;
  r.openResult = QPW_ERR_RECORD_75;
  EXPECT_EQ(RefusalProblem(r, 1420), OpenStatusText(QPW_ERR_RECORD_75, 1420));
  r.openResult = QPW_OK;
  r.completed = true;
  EXPECT_EQ(RefusalProblem(r, 1420), "");
  // The stall is named although completed is still set, so it is looked at before success is
  // reported.
  r.stalled = true;
  EXPECT_EQ(RefusalProblem(r, 1420), "the library stopped: a read sent no break");
}

}  // namespace
}  // namespace qpwhost

namespace qpwhost {
namespace {

TEST(NotebookModel, ColumnLettersAndAddresses) {
  // Letters work like base 26 without a zero: after Z (25) comes AA (26), and after ZZ (701, or 26
  // + 26 * 26 - 1) comes AAA. These pairs sit on both sides of such steps.
  const std::pair<uint32_t, const char *> kLetters[] = {{0, "A"},    {25, "Z"},    {26, "AA"},
                                                        {51, "AZ"},  {52, "BA"},   {255, "IV"},
                                                        {701, "ZZ"}, {702, "AAA"}, {65535, "CRXP"}};
  for (const auto &[column, letters] : kLetters) {
    EXPECT_EQ(ColumnName(column), letters) << column;
  }
  // Column and row both count from 0, in that order, while the row is written from 1: column 1,
  // row 6 is B7.
  EXPECT_EQ(CellAddress(1, 6), "B7");
  EXPECT_EQ(CellAddress(255, 65535), "IV65536");
}

}  // namespace
}  // namespace qpwhost
