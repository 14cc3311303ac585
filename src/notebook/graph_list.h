// The list of graph definition positions found by the pre-scan: the header
// position of every listed graph-name record, in file order.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Entries the list is allocated with and grows by.
constexpr uint32_t kGraphListStep = 128;

// The most graphs the list holds: graphCount is a signed 16-bit count.
constexpr int16_t kMaxGraphs = INT16_MAX;

// Appends `pos` to the list (allocating it for the first graph) and grows the
// list as soon as the count reaches its capacity. false when the list cannot
// be allocated or grown (or is full); the list is then released.
bool AppendGraphPosition(uint32_t pos, FilterState *st);

// Releases the list, if one is held, and forgets it.
void ReleaseGraphList(FilterState *st);

}  // namespace qpw
