// Fuzz target: the whole host path, from a notebook in memory through the
// library into every writer.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  qpwfuzz::FuzzHost(data, size);
  return 0;
}
