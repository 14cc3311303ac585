// A host whose output routines do nothing but what a reader of the filter
// must: answer the column range (all columns), answer section breaks with 1
// so that a read ends, and pause after every Nth cell when asked to.
#pragma once

#include <cstdint>

#include "qpwfilter.h"

namespace qpwbench {

struct NullHostState {
  uint32_t pauseEvery = 0;  // answer every Nth kind-4 break with 1 (0: never pause)
  uint64_t cells = 0;       // kind-4 breaks seen
  uint32_t sinceLast = 0;   // kind-4 breaks since the last pause
  uint32_t lastBreak = 0;   // kind of the last break
  uint64_t drawCalls = 0;   // drawing commands and attributes seen
};

// The state the routines update. The routines of one thread share it; the
// benchmarks read one notebook at a time.
NullHostState &HostState();

// Installs the routines into `state` (after PxLocalUp) and sets the user values.
void InstallNullHost(FilterState *state);

}  // namespace qpwbench
