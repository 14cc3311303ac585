// The drawing model over the library's real stream: every drawing command of
// the sample's graphs becomes exactly one figure or one part of one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/model/drawing.h"
#include "support/graph_drawings.h"

namespace qpwhost {
namespace {

// Whether a command completes a figure (the parts of a polygon or a path do not).
bool EndsFigure(uint32_t opcode) {
  switch (opcode) {
    case QPW_OP_POLYGON_BEGIN:
    case QPW_OP_POLYGON_POINTS:
    case QPW_OP_PATH_BEGIN:
    case QPW_OP_ARC:
    case QPW_OP_ARC_REVERSE:
    case QPW_OP_PATH_END:
      return false;
    default:
      return true;
  }
}

TEST(SvgSample, EveryCommandOfTheSampleIsDrawn) {
  std::vector<size_t> endings;  // per graph section: commands that end a figure
  const auto graphs = qpwtest::ReadGraphDrawings(QPW_SAMPLE_PATH, [&](const HostCall &call) {
    if (call.id == SO_SET_SECTION_TYPE && call.args[0] == QPW_SECTION_GRAPH) {
      endings.push_back(0);
    }
    if (call.id == SO_DRAW_OP && EndsFigure(call.args[0])) {
      ++endings.back();
    }
  });
  size_t graph = 0;
  for (const qpwtest::GraphDrawing &g : graphs) {
    const qpwhost::GraphInfo &s = g.info;
    ASSERT_LT(graph, endings.size());
    const Drawing &d = g.drawing;
    EXPECT_TRUE(d.complete) << s.name;
    EXPECT_TRUE(d.hasFrame) << s.name;
    EXPECT_EQ(d.palette.size(), 16u) << s.name;
    EXPECT_EQ(d.figures.size(), endings[graph]) << s.name;
    std::map<FigureKind, size_t> kinds;
    for (const Figure &f : d.figures) {
      ++kinds[f.kind];
      if (f.kind == FigureKind::kPolygon) {
        EXPECT_GE(f.points.size(), 3u) << s.name;
      }
    }
    EXPECT_GT(kinds[FigureKind::kText], 0u) << s.name;  // the titles at least
    ++graph;
  }
  EXPECT_EQ(graph, 5u);
}

}  // namespace
}  // namespace qpwhost
