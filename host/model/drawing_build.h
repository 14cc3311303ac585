// A graph section's drawing as it is built, call by call: the drawing and
// the state of its making (the attributes sent so far, the polygon and the
// path being assembled).
#pragma once

#include <cstdint>
#include <vector>

#include "host/model/drawing.h"
#include "host/session/host_calls.h"
#include "host/show/code_page.h"

namespace qpwhost {

struct DrawingBuild {
  Drawing drawing;
  DrawState current;
  bool polygonOpen = false;
  uint16_t polygonMode = 0;
  uint16_t polygonCount = 0;
  std::vector<LogicalPoint> polygonPoints;
  bool pathOpen = false;
  std::vector<PathArc> pathArcs;
  bool pathEnded = false;  // a finished outline waits for its OpPathDraw
  std::vector<PathArc> endedArcs;
};

// Applies one host routine call of a graph section (palette, frame, drawing
// commands and attributes, the kind-10 break); other calls change nothing.
// Bodies are decoded as far as they reach and never read past their length.
// Texts and face names are read in `codePage`.
void ApplyDrawingCall(const HostCall &call, CodePage *codePage, DrawingBuild *build);

}  // namespace qpwhost
