// Fuzz target: the graph settings decoder over compressed bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  qpwfuzz::FuzzSettings(data, size);
  return 0;
}
