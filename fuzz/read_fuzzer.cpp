// Fuzz target: the whole read through the entry points, with a host whose answers come from the
// input.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  qpwfuzz::FuzzWholeRead(data, size);
  return 0;
}
