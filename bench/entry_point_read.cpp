/*
 * Drives the filter over a notebook in memory as a host would: open a session, set up and read one
 * section after another, then close. Progress comes back through the state shared with the null
 * host, whose last break tells ReadSections whether to resume, go on to the next section or stop.
 * WalkRecords and ReadWholeFile pass over the bytes without the filter's entry points.
 */
#include "entry_point_read.h"

#include "input/local_file.h"
#include "null_host.h"

namespace qpwbench {
namespace {

uint32_t PageCount(Design design) {
  return design == Design::kSingleBuffer ? 1 : kLocalPageCount;
}

// Tell, copy SaveData and SectionData out and back in, and seek: what a host
// does to come back to a position later, here done at once.
void SaveAndRestore(Session *s) {
  uint8_t save[QPW_SAVE_DATA_SIZE];
  uint8_t section[QPW_SECTION_DATA_SIZE];
  PxStreamTell(s->file, s->state);
  PxGetData(save, s->state);
  PxGetSectionData(section, s->state);
  PxSetData(save, s->state);
  PxSetSectionData(section, s->state);
  PxStreamSeek(s->file, s->state);
}

}  // namespace

const char *DesignName(Design design) {
  return design == Design::kSingleBuffer ? "single" : "paged";
}

// The caller's MemoryFile must outlive the session, which keeps a pointer to it. A failed open is
// only recorded in openStatus, and CloseSession is still needed.
Session OpenSession(qpwhost::MemoryFile *host, uint32_t fileId, Design design) {
  Session s;
  s.host = host;
  s.state = PxAllocProc();
  PxLocalUp(&host->host, &s.file, s.state);
  // The swap comes before PxStreamOpen so that the open itself runs through the chosen reader.
  if (design == Design::kSingleBuffer) {
    // A reader with the buffer alone replaces the paged one PxLocalUp made.
    qpw::LocalFileClose(s.file);
    s.file = qpw::LocalFileOpen(&host->host, 1);
  }
  InstallNullHost(s.state);
  uint8_t info[QPW_OPEN_INFO_SIZE];
  s.openStatus = PxStreamOpen(s.file, fileId, 0, info, s.state);
  return s;
}

void CloseSession(Session *s) {
  HostFile *host = nullptr;
  PxStreamClose(s->file, s->state);
  PxLocalDown(s->file, &host, s->state);
  // The state goes last because both calls above still take it.
  PxFreeProc(s->state);
  s->state = nullptr;
  s->file = nullptr;
}

ReadTally ReadSections(Session *s, const ReadOptions &options) {
  NullHostState &host = HostState();
  host.pauseEvery = options.pauseEvery;
  host.sinceLast = 0;
  const uint64_t cellsBefore = host.cells;
  ReadTally tally;
  if (s->openStatus != 0) {
    return tally;
  }
  for (;;) {
    const uint32_t readsBefore = s->host->readCalls;
    const int16_t status = PxStreamSection(s->file, s->state);
    tally.setUpReads += s->host->readCalls - readsBefore;
    if (status != 0) {
      break;
    }
    do {
      // Cleared first so that a read without a break is not taken for another pause at a cell,
      // which would repeat the loop.
      host.lastBreak = 0;
      PxStreamRead(s->file, s->state);
      if (host.lastBreak == QPW_BREAK_CELL && options.saveRestore) {
        SaveAndRestore(s);
      }
    } while (host.lastBreak == QPW_BREAK_CELL);
    if (host.lastBreak != QPW_BREAK_SECTION) {
      break;
    }
  }
  // host.cells may already hold the cells of earlier reads, so only the difference belongs to this
  // call.
  tally.cells = host.cells - cellsBefore;
  return tally;
}

ReadTally ReadThroughEntryPoints(qpwhost::MemoryFile *host, uint32_t fileId,
                                 const ReadOptions &options) {
  Session s = OpenSession(host, fileId, options.design);
  const ReadTally tally = ReadSections(&s, options);
  CloseSession(&s);
  return tally;
}

uint64_t WalkRecords(qpwhost::MemoryFile *host, Design design) {
  LocalFile *file = qpw::LocalFileOpen(&host->host, PageCount(design));
  uint64_t records = 0;
  for (;;) {
    const uint16_t type = qpw::LocalGetWord(file);
    if (type == kEndOfFile) {
      break;
    }
    const uint16_t length = qpw::LocalGetWord(file);
    // Type and length take four bytes, so a record of length 12 moves the reader on by 16 in all.
    qpw::LocalSeek(file, length, qpw::kSeekCurrent);
    ++records;
  }
  qpw::LocalFileClose(file);
  return records;
}

uint64_t ReadWholeFile(qpwhost::MemoryFile *file) {
  HostFile *host = &file->host;
  uint8_t buffer[kLocalBufferSize];
  uint64_t total = 0;
  host->seek(host, qpw::kSeekSet, 0);
  for (;;) {
    uint32_t got = 0;
    // A short read is counted and the loop goes on; a failure or an empty read ends it with the
    // total so far.
    if (host->read(host, buffer, kLocalBufferSize, &got) != 0 || got == 0) {
      return total;
    }
    total += got;
  }
}

}  // namespace qpwbench
