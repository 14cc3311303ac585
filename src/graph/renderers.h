// The five graph renderers that DrawGraph chooses by graph type. Each draws
// the whole graph of the current section from the section state and the data
// sheet's cells, and ends with a break of kind 10 (apart from the early
// returns each one documents).
#pragma once

#include "core/filter_state.h"

namespace qpw {

// Clustered bars, flat or 3-D; nothing at all when seriesCount is 0.
void DrawBars(FilterState *st);
// One stacked bar per category, flat or 3-D; nothing at all when seriesCount is 0.
void DrawStackedBars(FilterState *st);
// Lines and markers (markersOn, linesOff); nothing at all when seriesCount is 0.
void DrawLines(FilterState *st);
// Stacked filled areas; nothing at all when seriesCount is 0.
void DrawAreas(FilterState *st);
// One pie of series 0, or one pie per series for types 20 and 22 (nothing at
// all for those when seriesCount is 0).
void DrawPies(FilterState *st);

}  // namespace qpw
