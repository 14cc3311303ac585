/*
 * Picks the renderer for the current graph section: the graph type indexes a constant table whose
 * entry names a renderer and its option flags. DrawGraph first sends a font, then copies the flags
 * into the section as threeD, markersOn and linesOff, and finally calls one renderer. The
 * renderers get nothing but the filter state, so the flags must be in the section before that
 * call.
 */
#include "graph/draw_output.h"
#include "graph/graph_section.h"
#include "graph/renderers.h"

namespace qpw {
namespace {

constexpr int16_t kDispatchFontHeight = 50;

// kNone comes first so that an entry left out of the table's initializer, which C++ fills with
// zeros, would draw nothing.
enum class Renderer : uint8_t { kNone, kBars, kStackedBars, kLines, kAreas, kPies };

// Bits that can be combined: kMarkers | kNoLines gives 6, a graph of markers with no lines.
enum : uint8_t { kThreeD = 1, kMarkers = 2, kNoLines = 4 };

struct GraphKind {
  Renderer renderer;
  uint8_t flags;
};

constexpr int kGraphTypeCount = 45;

// The renderer and flags of every graph type code.
constexpr GraphKind kGraphKinds[kGraphTypeCount] = {
    {Renderer::kLines, kMarkers | kNoLines},  // 0
    {Renderer::kBars, 0},                     // 1
    {Renderer::kPies, 0},                     // 2
    {Renderer::kAreas, 0},                    // 3
    {Renderer::kAreas, 0},                    // 4
    {Renderer::kLines, kMarkers},             // 5
    {Renderer::kStackedBars, 0},              // 6
    {Renderer::kBars, 0},                     // 7
    {Renderer::kBars, 0},                     // 8
    {Renderer::kBars, 0},                     // 9
    {Renderer::kNone, 0},                     // 10
    {Renderer::kBars, kThreeD},               // 11
    {Renderer::kLines, kMarkers},             // 12
    {Renderer::kStackedBars, kThreeD},        // 13
    {Renderer::kAreas, 0},                    // 14
    {Renderer::kPies, kThreeD},               // 15
    {Renderer::kBars, kThreeD},               // 16
    {Renderer::kAreas, 0},                    // 17
    {Renderer::kBars, kThreeD},               // 18
    {Renderer::kLines, kMarkers | kNoLines},  // 19
    {Renderer::kPies, 0},                     // 20
    {Renderer::kBars, 0},                     // 21
    {Renderer::kPies, kThreeD},               // 22
    {Renderer::kBars, kThreeD},               // 23
    {Renderer::kStackedBars, kThreeD},        // 24
    {Renderer::kStackedBars, kThreeD},        // 25
    {Renderer::kBars, kThreeD},               // 26
    {Renderer::kLines, kMarkers},             // 27
    {Renderer::kBars, 0},                     // 28
    {Renderer::kAreas, 0},                    // 29
    {Renderer::kBars, 0},                     // 30
    {Renderer::kBars, 0},                     // 31
    {Renderer::kBars, 0},                     // 32
    {Renderer::kLines, kMarkers},             // 33
    {Renderer::kAreas, 0},                    // 34
    {Renderer::kBars, 0},                     // 35
    {Renderer::kBars, 0},                     // 36
    {Renderer::kLines, kMarkers | kNoLines},  // 37
    {Renderer::kAreas, 0},                    // 38
    {Renderer::kAreas, 0},                    // 39
    {Renderer::kPies, 0},                     // 40
    {Renderer::kBars, 0},                     // 41
    {Renderer::kPies, kThreeD},               // 42
    {Renderer::kBars, kThreeD},               // 43
    {Renderer::kLines, kMarkers | kNoLines},  // 44
};

}  // namespace

int16_t DrawGraph(FilterState *st) {
  GraphSection &g = st->section.graph;
  SetFontHeight(kDispatchFontHeight, st);
  SendFont(st);
  // Cleared before the range check, so a 3-D setting left in the section does not outlive this
  // point, even for an unknown type.
  g.threeD = 0;
  // Both ends are checked because the type is the array index next; 45 is already out of range,
  // and such a graph sends only the font.
  if (g.graphType < 0 || g.graphType >= kGraphTypeCount) {
    return 0;
  }
  const GraphKind kind = kGraphKinds[g.graphType];
  if ((kind.flags & kThreeD) != 0) {
    g.threeD = 1;
  }
  // markersOn and linesOff are only raised here, so a 1 already in the section stays, unlike
  // threeD. Type 19 carries 6 and sets both before DrawLines runs.
  if ((kind.flags & kMarkers) != 0) {
    g.markersOn = 1;
  }
  if ((kind.flags & kNoLines) != 0) {
    g.linesOff = 1;
  }
  switch (kind.renderer) {
    case Renderer::kBars:
      DrawBars(st);
      break;
    case Renderer::kStackedBars:
      DrawStackedBars(st);
      break;
    case Renderer::kLines:
      DrawLines(st);
      break;
    case Renderer::kAreas:
      DrawAreas(st);
      break;
    case Renderer::kPies:
      DrawPies(st);
      break;
    case Renderer::kNone:
      break;
  }
  return 0;
}

}  // namespace qpw
