// Drives one notebook through the library in the calling order of the public
// header: PxAllocProc, PxLocalUp, the host routines, PxStreamOpen, then per
// section PxStreamSection and PxStreamRead until a section break (none after
// a section that could not be set up: the reading ends there), and finally
// PxStreamClose, PxLocalDown, PxFreeProc. Every routine call reaches the
// caller's observer after the session has set its answer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/library/filter_api.h"
#include "host/session/host_calls.h"
#include "qpwfilter.h"

namespace qpwhost {

// A reading position as the library lets a host keep it: SaveData after
// PxStreamTell, SectionData, and where the session stood.
struct SavedPosition {
  std::array<uint8_t, QPW_SAVE_DATA_SIZE> saveData{};
  std::vector<uint8_t> sectionData{};  // QPW_SECTION_DATA_SIZE bytes
  int section = 0;                     // index of the section, in section order
  bool sectionStarted = false;         // false: PxStreamSection comes next
  bool finished = false;               // saved after the last section's break
};

struct Session;

// Routines an observer takes straight from the library's arguments in place
// of their HostCall, for one that needs nothing else of them: a sheet's data
// cells and the breaks (both set, or neither). Each is called where the
// observer would be, once the session has set the routine's result.
struct DirectObserver {
  void *context = nullptr;
  void (*dataCell)(const uint8_t *record, void *context) = nullptr;  // 32 bytes
  void (*emitBreak)(uint32_t kind, void *context) = nullptr;
};

struct SessionOptions {
  uint16_t firstColumn = 0;   // answered to SoQueryHost question 1 (low 16 bits)
  uint16_t lastColumn = 255;  // (high 16 bits)
  uint32_t pauseEvery = 0;    // answer every Nth kind-4 break with 1; 0 = never
  // Sees every routine call once its result and answer are set.
  std::function<void(const HostCall &)> observer{};
  // Takes the data cells and breaks instead of the observer, where set.
  DirectObserver direct{};
  // Called whenever a PxStreamRead has returned (after a paused kind-4 break
  // or a section break): the place where a host may SavePosition and
  // RestorePosition. Reading goes on from wherever the session then stands.
  std::function<void(Session &)> onRead{};
  // Called once right after a successful open, before the first section: the
  // place to save the position of the notebook's start.
  std::function<void(Session &)> onOpen{};
  // Called when reading stops early (a read sent no break, or the bound on
  // reads was reached). True when the hook restored a position and reading
  // goes on from there.
  std::function<bool(Session &)> onStop{};
  // Restored right after a successful open (a position saved in another session).
  const SavedPosition *resumeFrom = nullptr;
  // The size of the notebook file in bytes: with it, reading stops where it
  // goes on past what the file can hold (ReadBoundExceeded). 0: unknown.
  uint64_t fileSize = 0;
  // The most cell breaks the host takes, over the whole session (the measure
  // and the write of a section count both); past them it stops reading, as a
  // host may that wants only the start of a notebook. 0: no such bound.
  uint64_t maxCells = 0;
  // A fixed bound on PxStreamRead calls from the open or the last restore,
  // besides the derived one; 0 for none.
  uint64_t maxReads = 0;
  // Set (by another thread) when the host wants no more: reading stops after
  // the read in progress, and the notebook is closed as ever.
  const std::atomic<bool> *stop = nullptr;
};

struct SectionResult {
  int16_t status = 0;  // PxStreamSection's result
  uint32_t type = 0;   // the SoSetSectionType it sent (0 if none)
  int index = 0;       // the section's index, in section order
};

struct SessionResult {
  bool allocated = false;  // PxAllocProc and PxLocalUp gave a block and a LocalFile
  int16_t openResult = 0;
  std::array<uint8_t, QPW_OPEN_INFO_SIZE> openInfo{};
  std::vector<SectionResult> sections{};  // one per PxStreamSection call
  bool completed = false;                 // a kind-2 break ended the reading
  uint64_t reads = 0;                     // PxStreamRead calls
  // Why reading stopped early: a read that sent no break at all, or maxReads.
  bool stalled = false;
  bool readLimit = false;
  uint64_t userValueFaults = 0;  // routine calls with foreign user values
  bool outOfMemory = false;      // a routine call failed to allocate; reading stopped
  bool cellLimit = false;        // maxCells was reached; reading stopped
  bool stopped = false;          // the host's stop flag was set; reading stopped
  // A PxStreamSection returned a negative status: reading stopped there,
  // with no PxStreamRead of the section.
  bool sectionFailed = false;
};

// The session in progress, as the onRead hook sees it.
struct Session {
  const FilterApi *api = nullptr;
  FilterState *state = nullptr;
  LocalFile *file = nullptr;
  const SessionOptions *options = nullptr;
  SessionResult *result = nullptr;
  int section = 0;              // current section index
  bool sectionStarted = false;  // PxStreamSection has run for it
  bool finished = false;        // a kind-2 break was seen
  uint32_t endBreak = 0;        // kind of the break that ended the last read (0 if none)
  uint64_t cellBreaks = 0;      // kind-4 breaks so far
  uint64_t breaksInRead = 0;    // breaks of any kind in the current read
  uint64_t readsAtRestore = 0;  // result->reads when a position was last restored
  // What the bound on work is derived from, since the open or the last
  // restore: sections started, reads and columns sent in the current section.
  uint64_t sectionsRead = 0;
  uint64_t readsInSection = 0;
  uint64_t columnsInSection = 0;
  uint64_t allocationFailuresBefore = 0;  // AllocationFailures() at the open
};

// True when reading has gone on past what a file of options.fileSize bytes
// can hold: more sections than it has records, or more reads in a section
// than it has cells (a pause after every cell included). Every notebook the
// library finishes stays within it.
bool ReadBoundExceeded(const Session &session);

// PxStreamTell, PxGetData, PxGetSectionData.
SavedPosition SavePosition(Session &session);

// PxSetData, PxSetSectionData, PxStreamSeek; the session continues from the
// position's section. Returns PxStreamSeek's result.
int16_t RestorePosition(Session &session, const SavedPosition &position);

// Runs the whole notebook behind `hostFile`, opened as `fileId`.
SessionResult RunSession(const FilterApi &api, HostFile *hostFile, uint32_t fileId,
                         const SessionOptions &options = {});

// The file id a notebook's version word calls for: 1429 for 0x1002, else 1420.
uint32_t DefaultFileId(uint16_t versionWord);

}  // namespace qpwhost
