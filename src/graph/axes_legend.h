// The axes and legend drawn around the data of bar, line and area graphs:
// plot outline or 3-D box, zero line, value-axis ticks and their labels,
// category labels, axis titles, main title and subtitle, legend.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// DrawFrame flags.
enum : uint16_t {
  kFrameLines = 1,     // the line pass, before the data
  kFrameTexts = 2,     // the text pass, after the data
  kFrameAtPoints = 16  // categories sit at points (line and area graphs), not in slots
};

// The value axis carries ticks 0..kMaxTickIndex at most, however many the
// axis span and step ask for (QPW_MAX_TICKS in the public header).
constexpr int32_t kMaxTickIndex = QPW_MAX_TICKS - 1;

// Values every DrawFrame call derives from the section state.
struct FrameMetrics {
  int32_t plotHeight;  // H: bottom - top of plotRect as an unsigned 16-bit value
  int32_t span;        // axisMax - axisMin, else axisMax, else 1
  int16_t baselineY;   // y of the value 0
  int32_t slotWidth;   // w
  int32_t depth;       // d = w / 6
  int32_t tickLength;  // t = H / 30
};

FrameMetrics ComputeFrameMetrics(uint16_t flags, const GraphSection &g);

// Draws the pass(es) that `flags` selects and stores baselineY; in the line
// pass of a 3-D graph the legend box moves right by three depths.
void DrawFrame(uint16_t flags, FilterState *st);

// Draws the main title and the subtitle at titleAnchor, each shrunk to fit
// the frame's width at half its height per character.
void DrawTitles(FilterState *st);

// Draws one swatch and text per series in the legend box; the number of
// entries drawn (0 without a legend or series).
int16_t DrawLegend(FilterState *st);

}  // namespace qpw
