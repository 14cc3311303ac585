// Allocation failures: the state block, the reader and the graph list.
#include <gtest/gtest.h>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "host/file/memory_file.h"
#include "oom/faulty_memory.h"
#include "qpwfilter.h"

namespace {

TEST(OutOfMemory, StateBlockAndReader) {
  qpwtest::FailMemoryAfter(0);
  EXPECT_EQ(PxAllocProc(), nullptr);
  EXPECT_EQ(qpwtest::LiveBlocks(), 0u);

  FilterState *st = PxAllocProc();
  ASSERT_NE(st, nullptr);
  PxSetSoRtn(SO_EMIT_BREAK, &PxDoSpecial, st);
  HostFile host{};
  LocalFile *file = reinterpret_cast<LocalFile *>(&host);
  qpwtest::FailMemoryAfter(0);
  PxLocalUp(&host, &file, st);
  EXPECT_EQ(file, nullptr);
  for (SoRoutine slot : st->soRtnTable) {
    EXPECT_EQ(slot, nullptr);
  }
  PxFreeProc(st);
  EXPECT_EQ(qpwtest::LiveBlocks(), 0u);
}

TEST(OutOfMemory, GraphListFailureReleasesTheListAndRefusesTheNotebook) {
  struct Case {
    int graphs;
    int successes;  // list allocations and resizes that succeed before one fails
    int16_t result;
  };
  const Case cases[] = {
      {1, 0, -6},   {127, 1, 0},  // no growth below 128 graphs
      {128, 1, -6},               // the list grows right after the 128th graph
      {129, 1, -6}, {300, 2, -6}, {300, 3, 0},
  };
  for (const Case &c : cases) {
    qpwb::NotebookBuilder nb;
    nb.Header();
    for (int i = 0; i < c.graphs; ++i) {
      nb.GraphName("g");
    }
    nb.SheetBegin(0);
    const qpwb::ByteVector &bytes = nb.Bytes();
    qpwhost::MemoryFile host = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
    FilterState *st = PxAllocProc();
    LocalFile *file = nullptr;
    PxLocalUp(&host.host, &file, st);
    const size_t before = qpwtest::LiveBlocks();
    uint8_t info[28];
    qpwtest::FailMemoryAfter(c.successes);
    EXPECT_EQ(PxStreamOpen(file, 1420, 0, info, st), c.result) << c.graphs;
    qpwtest::FailMemoryAfter(-1);
    if (c.result == 0) {
      EXPECT_EQ(qpwtest::LiveBlocks(), before + 1);
      EXPECT_EQ(st->save.graphCount, c.graphs);
    } else {
      EXPECT_EQ(qpwtest::LiveBlocks(), before) << c.graphs;
      EXPECT_TRUE(st->graphPosList == nullptr);
    }
    PxStreamClose(file, st);
    EXPECT_EQ(qpwtest::LiveBlocks(), before);
    HostFile *back = nullptr;
    PxLocalDown(file, &back, st);
    PxFreeProc(st);
    EXPECT_EQ(qpwtest::LiveBlocks(), 0u);
  }
}

}  // namespace
