// Exact, noise-free figures of a read: host operations, bytes the host
// served and the platform layer's allocations, for each reader design.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bench_config.h"

namespace qpwbench {

struct ReadFigures {
  uint64_t cells = 0;  // cells delivered
  uint32_t readCalls = 0;
  uint32_t setUpReads = 0;  // of readCalls, those of the sheet set-ups (index scans)
  uint32_t seekCalls = 0;
  uint32_t tellCalls = 0;
  uint64_t hostBytes = 0;    // bytes the host's reads served
  uint64_t allocations = 0;  // platform allocations during the read (open to close)
  uint64_t peakBytes = 0;    // most bytes the library held at once, state block included
};

ReadFigures CountSheetRead(const BenchNotebook &nb, Design design);
ReadFigures CountWalk(const BenchNotebook &nb, Design design);

// Prints the tables of counts per 1000 cell records and of memory. False
// when a read of a larger notebook allocates more often or holds more memory
// at once than the read of the smallest.
bool PrintCounts(const BenchConfig &config, std::FILE *out);

}  // namespace qpwbench
