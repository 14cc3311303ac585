// Repositioning into a new state block: PxStreamSeek rebuilds the column
// index of the saved sheet by reading its cell records through, byte by byte,
// and finds again where the cells of the sheets set up before it begin.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "host/session/session.h"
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
  // seek would move the host there. (The sheet is the first one: no earlier
  // sheet's cells are looked for.)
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

// What the straight read's block holds after a read: the saved position and
// the cell positions of the sheets set up so far.
struct Snapshot {
  qpwhost::SavedPosition position;
  std::array<uint32_t, qpw::kMaxSheets> sheetPos;
};

// After every read of a host that stops after every cell: a new block opened
// on the notebook and given the saved position holds the same sheet
// positions, and the same SaveData, as the straight read's block did there.
void CheckSheetPositions(const std::vector<uint8_t> &bytes, size_t expectedSheetsSetUp) {
  std::vector<Snapshot> snapshots;
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  qpwhost::SessionOptions options;
  options.pauseEvery = 1;
  options.onRead = [&snapshots](qpwhost::Session &session) {
    Snapshot s{qpwhost::SavePosition(session), {}};
    std::memcpy(s.sheetPos.data(), session.state->sheetPos, sizeof s.sheetPos);
    snapshots.push_back(s);
  };
  const auto result =
      qpwhost::RunSession(qpwtest::LinkedFilterApi(), &file.host, QPW_FILE_ID_QPW, options);
  ASSERT_TRUE(result.completed || result.sectionFailed);
  size_t setUp = 0;
  for (const uint32_t pos : snapshots.back().sheetPos) {
    setUp += pos != 0 ? 1 : 0;
  }
  EXPECT_EQ(setUp, expectedSheetsSetUp);
  for (size_t i = 0; i < snapshots.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "after read " << i + 1);
    const Snapshot &s = snapshots[i];
    ManualHost host(bytes);
    ASSERT_EQ(host.Open(), 0);
    PxSetData(s.position.saveData.data(), host.state);
    PxSetSectionData(s.position.sectionData.data(), host.state);
    ASSERT_EQ(PxStreamSeek(host.file, host.state), 0);
    EXPECT_EQ(std::memcmp(host.state->sheetPos, s.sheetPos.data(), sizeof s.sheetPos), 0);
    EXPECT_EQ(std::memcmp(&host.state->save, s.position.saveData.data(), QPW_SAVE_DATA_SIZE), 0);
    EXPECT_EQ(host.Take(), Lines{});
  }
}

TEST(Reposition, NewBlockFindsTheCellsOfTheSheetsBeforeThePosition) {
  // A sheet without cells (its position is the end of its header), a sheet
  // index used twice (the later sheet's position stays) and graphs after the
  // sheets, which every sheet's position is restored for.
  qpwb::Graph graph;
  graph.name = "G";
  graph.series.push_back({qpwb::Range{0, 0, 1, 0, 0, 0}, ""});
  NotebookBuilder nb;
  nb.Header()
      .AddGraph(graph)
      .AddGraph(graph)
      .AddSheet(SheetOf(0, {qpwb::Int(0, 0, 1), qpwb::Int(1, 0, 2)}))
      .AddSheet(SheetOf(4, {}))
      .AddSheet(SheetOf(6, {qpwb::Int(0, 0, 3)}))
      .AddSheet(SheetOf(6, {qpwb::Int(0, 0, 4), qpwb::Int(0, 1, 5)}))
      .Trailer()
      .Eof();
  CheckSheetPositions(nb.Bytes(), 3);
}

TEST(Reposition, NewBlockFollowsASheetHeaderWithoutDimensions) {
  // The set-up of sheet 1 reads on through sheet 2's header to its
  // dimensions record and takes sheet 2's index; sheet 3 follows.
  NotebookBuilder nb;
  nb.Header()
      .SheetBegin(1)
      .CellRecord(qpwb::Int(0, 0, 1), 1)
      .SheetEnd()
      .AddSheet(SheetOf(2, {qpwb::Int(0, 0, 2)}))
      .AddSheet(SheetOf(3, {qpwb::Int(1, 1, 3)}))
      .Trailer()
      .Eof();
  CheckSheetPositions(nb.Bytes(), 2);
}

TEST(Reposition, NewBlockStopsAtASheetHeaderCutShort) {
  NotebookBuilder nb;
  nb.Header().AddSheet(SheetOf(0, {qpwb::Int(0, 0, 1)})).SheetBegin(1);
  CheckSheetPositions(nb.Bytes(), 1);
}

TEST(Reposition, NewBlockReadsTheSheetsBeforeThePositionOnce) {
  // 600 small sheets; the position is a cell of the last one.
  NotebookBuilder nb;
  nb.Header();
  for (int i = 0; i < 600; ++i) {
    nb.AddSheet(SheetOf(static_cast<uint8_t>(i % 256),
                        {qpwb::Int(0, 0, 1), qpwb::Label(1, 0, std::string(40, 'x'))}));
  }
  nb.Trailer().Eof();
  const std::vector<uint8_t> &bytes = nb.Bytes();
  Snapshot saved{};
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  qpwhost::SessionOptions options;
  options.pauseEvery = 1;
  options.onRead = [&saved](qpwhost::Session &session) {
    if (session.section == 599 && session.sectionStarted) {
      saved.position = qpwhost::SavePosition(session);
      std::memcpy(saved.sheetPos.data(), session.state->sheetPos, sizeof saved.sheetPos);
    }
  };
  ASSERT_TRUE(qpwhost::RunSession(qpwtest::LinkedFilterApi(), &file.host, QPW_FILE_ID_QPW, options)
                  .completed);
  ManualHost host(bytes);
  ASSERT_EQ(host.Open(), 0);
  PxSetData(saved.position.saveData.data(), host.state);
  PxSetSectionData(saved.position.sectionData.data(), host.state);
  qpwhost::ResetCounters(&host.memory);
  ASSERT_EQ(PxStreamSeek(host.file, host.state), 0);
  EXPECT_LE(host.memory.bytesServed, 2 * bytes.size());
  EXPECT_EQ(std::memcmp(host.state->sheetPos, saved.sheetPos.data(), sizeof saved.sheetPos), 0);
}

}  // namespace
