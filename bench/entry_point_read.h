// Reading a notebook through the filter's entry points with the null host,
// and the baselines over the same bytes: a bare record walk through the
// library's reader and plain host reads of the whole file.
#pragma once

#include <cstdint>

#include "host/file/memory_file.h"
#include "qpwfilter.h"

namespace qpwbench {

// The two designs of the reader: the single 2048-byte buffer, and the buffer
// with the page cache (the library's default).
enum class Design { kSingleBuffer, kPaged };

const char *DesignName(Design design);

struct ReadOptions {
  Design design = Design::kPaged;
  uint32_t pauseEvery = 0;   // the host answers every Nth cell break with 1
  bool saveRestore = false;  // at every pause: tell, copy both records out and in, seek
};

// One notebook opened through the entry points with the null host installed.
struct Session {
  qpwhost::MemoryFile *host = nullptr;
  FilterState *state = nullptr;
  LocalFile *file = nullptr;
  int16_t openStatus = 0;
};

Session OpenSession(qpwhost::MemoryFile *host, uint32_t fileId, Design design);
void CloseSession(Session *session);

struct ReadTally {
  uint64_t cells = 0;       // cells delivered (kind-4 breaks)
  uint32_t setUpReads = 0;  // host reads during PxStreamSection (the sheet set-ups)
};

// Reads every section from where the session stands to the last one.
ReadTally ReadSections(Session *session, const ReadOptions &options);

// Opens, reads every section and closes.
ReadTally ReadThroughEntryPoints(qpwhost::MemoryFile *host, uint32_t fileId,
                                 const ReadOptions &options);

// Walks the records from the start of the file: reads each type and length
// through LocalGetWord and skips the body with LocalSeek, to the end of the
// file. Returns the number of records.
uint64_t WalkRecords(qpwhost::MemoryFile *host, Design design);

// Reads the whole file through the host's read operation, 2048 bytes at a
// time. Returns the bytes read.
uint64_t ReadWholeFile(qpwhost::MemoryFile *host);

}  // namespace qpwbench
