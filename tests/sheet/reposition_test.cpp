// Repositioning into a new state block: PxStreamSeek rebuilds the column
// index of the saved sheet by reading its cell records through, byte by byte,
// so the only host seek it may make is the one to the saved position.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "sheet/expected_calls.h"
#include "sheet/manual_host.h"
#include "sheet/sheet_fixtures.h"

namespace {

using qpwb::NotebookBuilder;
using qpwtest::Break;
using qpwtest::DataCell;
using qpwtest::EmptyAfter;
using qpwtest::IntegerCellBytes;
using qpwtest::Lines;
using qpwtest::ManualHost;
using qpwtest::Query;
using qpwtest::SheetOf;

TEST(Reposition, IndexRebuiltInANewBlockReadsOverTheCellRecords) {
  // The label's record runs past the first 2048-byte buffer: skipping it by a
  // seek would move the host there.
  NotebookBuilder nb;
  nb.Header()
      .AddSheet(SheetOf(
          0, {qpwb::Label(0, 0, std::string(3000, 'x')), qpwb::Int(0, 1, 7), qpwb::Int(1, 0, 8)}))
      .Eof();
  std::array<uint8_t, QPW_SAVE_DATA_SIZE> saveData{};
  std::vector<uint8_t> sectionData(QPW_SECTION_DATA_SIZE);
  {
    ManualHost host(nb.Bytes());
    ASSERT_EQ(host.Open(), 0);
    ASSERT_EQ(host.Section(), 0);
    host.breakAnswer = 1;
    host.Read();
    PxStreamTell(host.file, host.state);
    PxGetData(saveData.data(), host.state);
    PxGetSectionData(sectionData.data(), host.state);
  }
  ManualHost host(nb.Bytes());
  ASSERT_EQ(host.Open(), 0);
  PxSetData(saveData.data(), host.state);
  PxSetSectionData(sectionData.data(), host.state);
  qpwhost::ResetCounters(&host.memory);
  ASSERT_EQ(PxStreamSeek(host.file, host.state), 0);
  EXPECT_EQ(host.memory.seekCalls, 0u);
  host.Read();
  const qpwtest::Bytes seven = IntegerCellBytes(7);
  EXPECT_EQ(host.Take(),
            (Lines{Query(0, 255), DataCell(IntegerCellBytes(8)), Break(4, 0), DataCell(seven),
                   Break(4, 0), DataCell(EmptyAfter(seven)), Break(4, 0), Break(2, 0)}));
}

}  // namespace
