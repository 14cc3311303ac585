// The drawing frame of a graph section and the colour table sent with it.
#pragma once

#include "core/filter_state.h"

namespace qpw {

// The frame a section starts with: (-500, -500, 3000, 2000), units 144 x 144,
// mode 2, background 0xFFFFFF.
void ResetFrame(FilterState *st);

// The left, top, right and bottom of drawingFrame.
Rect16 FrameRect(const FilterState *st);

// Grows drawingFrame to contain `rect` (signed 16-bit comparisons); the frame
// never shrinks.
void ExtendFrame(const Rect16 &rect, FilterState *st);

// SoBeginPalette, the 16 colours by index, SoEndPalette.
void SendPalette(FilterState *st);

}  // namespace qpw
