// A HostFile over a memory buffer, with knobs for tests (short reads, failing
// operations) and counters of the host operations the library made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qpwfilter.h"

namespace qpwhost {

constexpr uint32_t kNever = UINT32_MAX;

// `host` comes first so that the library's HostFile pointer is this object.
// The buffer is not copied: it must outlive the MemoryFile.
struct MemoryFile {
  HostFile host;
  const uint8_t *data;
  size_t size;
  size_t pos;  // may lie past the end after a seek; reads there give 0 bytes

  // Knobs.
  uint32_t maxReadBytes;    // serve at most this many bytes per read (0 = as asked)
  uint32_t failReadsAfter;  // reads after this many calls fail (kNever = never)
  bool failSeeks;           // every seek fails and leaves the position
  bool failTells;           // every tell fails and stores nothing

  // Counters.
  uint32_t readCalls;
  uint32_t seekCalls;
  uint32_t tellCalls;
  uint64_t bytesServed;
};

// A MemoryFile at position 0 over data[0..size), no knobs set, counters 0.
MemoryFile MakeMemoryFile(const uint8_t *data, size_t size);

// Resets the four counters.
void ResetCounters(MemoryFile *file);

}  // namespace qpwhost
