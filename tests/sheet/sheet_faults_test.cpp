// Sheet sections of notebooks and hosts the plain algorithm would mishandle:
// section breaks answered with 0, a sheet header cut short by the end of the
// file, sheets without cell records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "builder/notebook_builder.h"
#include "sheet/expected_calls.h"
#include "sheet/manual_host.h"
#include "sheet/sheet_fixtures.h"
#include "support/notebook_session.h"

namespace {

using qpwb::NotebookBuilder;
using qpwtest::Append;
using qpwtest::Break;
using qpwtest::DataCell;
using qpwtest::DateOrigin;
using qpwtest::EmptyAfter;
using qpwtest::IntegerCellBytes;
using qpwtest::Lines;
using qpwtest::ManualHost;
using qpwtest::Query;
using qpwtest::SectionType;
using qpwtest::SheetOf;
using qpwtest::SheetStart;

std::string Int(int32_t v) {
  return DataCell(IntegerCellBytes(v));
}

TEST(SheetFaults, SectionBreakAnsweredWithZeroStillEndsTheRead) {
  NotebookBuilder nb;
  nb.Header()
      .AddSheet(SheetOf(0, {qpwb::Int(0, 0, 1), qpwb::Int(0, 1, 2)}))
      .AddSheet(SheetOf(1, {qpwb::Int(0, 0, 3)}))
      .Eof();
  ManualHost host(nb.Bytes());
  ASSERT_EQ(host.Open(), 0);
  ASSERT_EQ(host.Section(), 0);
  host.Take();
  host.Read();
  EXPECT_EQ(host.Take(),
            (Lines{Query(0, 255), Int(1), Break(4, 0), Int(2), Break(4, 0), Break(3, 0)}));
  ASSERT_EQ(host.Section(), 0);
  host.Take();
  host.Read();
  EXPECT_EQ(host.Take(), (Lines{Query(0, 255), Int(3), Break(4, 0), Break(2, 0)}));
  // Reading on after the end repeats the last section's break and nothing else.
  host.Read();
  EXPECT_EQ(host.Take(), (Lines{Break(2, 0)}));
}

// A notebook that lists one graph and whose only sheet header runs into the
// end of the file before its dimensions record.
std::vector<uint8_t> CutSheetHeader() {
  NotebookBuilder nb;
  nb.Header().GraphName("G").SheetBegin(0).SheetName("Cut").Eof();
  return nb.Bytes();
}

TEST(SheetFaults, ReadAfterACutSheetHeaderEndsTheNotebook) {
  ManualHost host(CutSheetHeader());
  ASSERT_EQ(host.Open(), 0);
  EXPECT_EQ(host.Section(), -1);
  EXPECT_EQ(host.Take(), (Lines{SectionType(1), DateOrigin()}));
  for (int i = 0; i < 2; ++i) {
    host.Read();
    EXPECT_EQ(host.Take(), (Lines{Break(2, 0)}));
  }
}

TEST(SheetFaults, PositionSavedAfterACutSheetHeaderStillEndsTheNotebook) {
  std::array<uint8_t, QPW_SAVE_DATA_SIZE> saveData{};
  std::vector<uint8_t> sectionData(QPW_SECTION_DATA_SIZE);
  {
    ManualHost host(CutSheetHeader());
    ASSERT_EQ(host.Open(), 0);
    ASSERT_EQ(host.Section(), -1);
    PxStreamTell(host.file, host.state);
    PxGetData(saveData.data(), host.state);
    PxGetSectionData(sectionData.data(), host.state);
  }
  ManualHost host(CutSheetHeader());
  ASSERT_EQ(host.Open(), 0);
  PxSetData(saveData.data(), host.state);
  PxSetSectionData(sectionData.data(), host.state);
  PxStreamSeek(host.file, host.state);
  host.Read();
  EXPECT_EQ(host.Take(), (Lines{Break(2, 0)}));
}

TEST(SheetFaults, SheetWithoutCellsDoesNotTakeTheNextSheetsCells) {
  // Sheet A claims two rows of two columns but holds no cell record; with and
  // without its sheet-end record, sheet B keeps its own cells.
  for (const bool withSheetEnd : {true, false}) {
    SCOPED_TRACE(withSheetEnd ? "with sheet-end record" : "without sheet-end record");
    NotebookBuilder nb;
    nb.Header().SheetBegin(0).Dimensions({{0, 0}, {1, 1}});
    if (withSheetEnd) {
      nb.SheetEnd();
    }
    nb.AddSheet(SheetOf(1, {qpwb::Int(0, 0, 5), qpwb::Int(0, 1, 6)})).Eof();
    const auto r = qpwtest::TraceNotebook(nb.Bytes());
    const std::string empty = DataCell(EmptyAfter(qpwtest::DataCellBytes(0, {0, 0, 0, 0, 0}, {})));
    Lines expected = SheetStart("Sheet A", {"A", "B"});
    expected.push_back(Query(0, 255));
    for (int cell = 0; cell < 4; ++cell) {
      Append(expected, {empty, Break(4, 0)});
    }
    expected.push_back(Break(3, 1));
    Append(expected, SheetStart("Sheet B", {"A"}));
    Append(expected, {Query(0, 255), Int(5), Break(4, 0), Int(6), Break(4, 0), Break(2, 1)});
    EXPECT_EQ(r.lines, expected);
  }
}

}  // namespace
