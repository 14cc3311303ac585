// Fuzz target: the custom number-format analysis over a run of format record bodies.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  qpwfuzz::FuzzCustomFormats(data, size);
  return 0;
}
