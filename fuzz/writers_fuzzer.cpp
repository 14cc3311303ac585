// Fuzz target: the host's writers over hostile texts and drawing streams.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  qpwfuzz::FuzzWriters(data, size);
  return 0;
}
