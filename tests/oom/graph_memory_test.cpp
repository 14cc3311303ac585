// Allocation failures in a graph section's set-up: the converted settings and
// the decoder's working block.
#include <gtest/gtest.h>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "graph/graph_fixture.h"
#include "graph/graph_section.h"
#include "oom/faulty_memory.h"

namespace qpw {
namespace {

TEST(OutOfMemory, GraphSettings) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = 3;
  s.markerSwitch = 1;
  s.markerFontSize = 20;
  qpwb::NotebookBuilder nb;
  nb.Header();
  const uint32_t at = nb.Position();
  nb.AddGraph({"g", {}, {}, {}, qpwb::SettingsDataBody(s)});
  struct Case {
    int successes;
    int16_t graphType;
    int16_t markerSize;
    int16_t plotLeft;
  };
  const Case cases[] = {
      {-1, 3, 100, 100},  // no failure
      {0, 0, 50, 100},    // no converted settings: as without a settings record
      {1, 0, 50, 100},    // no working block: the all-zero settings
  };
  for (const Case &c : cases) {
    MemoryNotebook file(nb.Bytes());
    uint32_t list[1] = {at};
    FilterState *st = file.st();
    st->graphPosList = list;
    st->graphPosCapacity = 1;
    st->save.graphCount = 1;
    // A first set-up lets the reader take what it keeps for itself.
    SetUpGraph(st);
    st->save.graphIndex = 0;
    st->section.graph.markerSize = 7;
    st->section.graph.plotRect = Rect16{1, 2, 3, 4};
    const size_t live = qpwtest::LiveBlocks();
    qpwtest::FailMemoryAfter(c.successes);
    SetUpGraph(st);
    qpwtest::FailMemoryAfter(-1);
    EXPECT_EQ(qpwtest::LiveBlocks(), live) << c.successes;
    EXPECT_STREQ(st->section.graph.graphName, "g") << c.successes;
    EXPECT_EQ(st->section.graph.graphType, c.graphType) << c.successes;
    EXPECT_EQ(st->section.graph.markerSize, c.markerSize) << c.successes;
    EXPECT_EQ(st->section.graph.plotRect.left, c.plotLeft) << c.successes;
    st->graphPosList = nullptr;
  }
}

}  // namespace
}  // namespace qpw
