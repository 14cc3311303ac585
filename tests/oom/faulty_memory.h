// A platform memory layer for tests: counts the blocks it hands out and fails
// an allocation or resize on request.
#pragma once

#include <cstddef>

namespace qpwtest {

// The next `successes` allocations and resizes succeed, the one after fails,
// and the rest succeed again. A negative count disarms the failure.
void FailMemoryAfter(int successes);

// Blocks handed out and not yet released.
size_t LiveBlocks();

}  // namespace qpwtest
