// Runs a notebook's bytes through the real entry points of the linked library
// (a memory HostFile, every host routine installed) and returns the trace
// lines of every routine call, in call order:
//
//   auto r = TraceNotebook(nb.Bytes(), 1420);
//   EXPECT_EQ(r.openResult, 0);
//   EXPECT_EQ(r.lines, (Lines{R"({"fn":"SetSectionType","type":1})", ...}));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/file/memory_file.h"
#include "host/session/session.h"

namespace qpwtest {

using Lines = std::vector<std::string>;

struct TraceResult {
  int16_t openResult = 0;
  Lines lines;                     // one trace line per routine call
  qpwhost::SessionResult session;  // sections, completion, read count, faults
};

// fileId 0 picks the id from the version word (1429 for 0x1002, else 1420).
// options.observer, if set, is called after each line is recorded.
TraceResult TraceNotebook(const std::vector<uint8_t> &bytes, uint32_t fileId = 0,
                          const qpwhost::SessionOptions &options = {});

// The same over a MemoryFile the caller set up (knobs, counters).
TraceResult TraceFile(qpwhost::MemoryFile *file, uint32_t fileId,
                      const qpwhost::SessionOptions &options = {});

// The filter library linked into the test, as the host library sees it.
const qpwhost::FilterApi &LinkedFilterApi();

}  // namespace qpwtest
