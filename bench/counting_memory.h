// The platform memory layer of the benchmarks: the library's own (calloc,
// realloc, free) with counts of the calls and of the bytes held, so that a
// benchmark can tell what a read allocated and the most it held at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qpwbench {

struct MemoryCounts {
  uint64_t allocations = 0;  // PlatformAlloc and PlatformResize calls
  uint64_t frees = 0;        // PlatformFree calls with a block
  size_t held = 0;           // bytes held now
  size_t peak = 0;           // most bytes held at once since the last reset
};

MemoryCounts &PlatformCounts();

// Zeroes the call counts and starts the peak again from what is held now.
void ResetPlatformCounts();

}  // namespace qpwbench
