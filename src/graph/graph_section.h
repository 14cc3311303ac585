// Graph sections: set-up and drawing.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Sets up graph number graphIndex (and advances graphIndex): reads its records
// and settings, sends the palette and the drawing frame, scales the axes.
int16_t SetUpGraph(FilterState *st);

// Draws the current graph section; always 0.
int16_t DrawGraph(FilterState *st);

}  // namespace qpw
