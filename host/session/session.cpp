/*
 * Runs one notebook through the library and gathers what happened in a SessionResult. RunSession
 * allocates, installs the host calls, opens, reads and tears down; ReadSections loops over Step,
 * which sets up a section when one is due and then makes one read. During a read the library calls
 * back into Handle or the direct routines, and TakeBreak notes in the shared Session which break
 * ended the read. Step uses that note to move to the next section or to finish. Hooks run between
 * reads, where a position may be saved or restored.
 */
#include "host/session/session.h"

#include <algorithm>

namespace qpwhost {
namespace {

// A sheet has at most 65536 rows (its dimensions are 16-bit row numbers).
constexpr uint64_t kMaxSheetRows = 65536;
// Reads a section may take besides one per cell: its set-up, the end-of-sheet
// scan, the host's own restarts.
constexpr uint64_t kSectionReadSlack = 16;
// The fewest bytes a section stands on in the file: a record header.
constexpr uint64_t kMinSectionBytes = 4;
// The most columns a sheet sends.
constexpr uint64_t kMaxSheetColumns = 256;

// What a break returns: 1 ends the read (a section's end, the cell limit or
// a pause), 0 lets the library go on.
int32_t TakeBreak(Session &session, uint32_t kind) {
  const SessionOptions &options = *session.options;
  ++session.breaksInRead;
  if (kind == QPW_BREAK_CELL) {
    ++session.cellBreaks;
    // Reaching maxCells also answers 1, so the read ends at that very cell and ReadSections can
    // stop. With pauseEvery 3 and no limit, cell breaks 3, 6 and 9 end their reads.
    const bool limit = options.maxCells != 0 && session.cellBreaks >= options.maxCells;
    const bool pause =
        limit || (options.pauseEvery != 0 && session.cellBreaks % options.pauseEvery == 0);
    if (pause) {
      session.endBreak = kind;
    }
    return pause ? 1 : 0;
  }
  if (kind == QPW_BREAK_SECTION || kind == QPW_BREAK_LAST_SECTION) {
    // A non-zero answer ends the read; zero would let the cell step run on.
    session.endBreak = kind;
    return 1;
  }
  return 0;
}

void Handle(Session &session, HostCall &call) {
  const SessionOptions &options = *session.options;
  if (call.id == SO_EMIT_COLUMN) {
    ++session.columnsInSection;
  }
  if (call.id == SO_QUERY_HOST && call.args[0] == 1) {
    // Both columns travel in one 32-bit answer: columns 2 to 5 give 0x00050002.
    call.answer = options.firstColumn | (static_cast<uint32_t>(options.lastColumn) << 16);
  } else if (call.id == SO_SET_SECTION_TYPE && !session.result->sections.empty()) {
    // The type belongs to the newest entry, which Step adds before it calls streamSection, so a
    // type sent during set-up finds its own section.
    session.result->sections.back().type = call.args[0];
  } else if (call.id == SO_EMIT_BREAK) {
    call.result = TakeBreak(session, call.args[0]);
  }
  if (options.observer) {
    options.observer(call);
  }
}

int32_t DirectDataCell(const uint8_t *record, void *context) {
  const DirectObserver &direct = static_cast<Session *>(context)->options->direct;
  direct.dataCell(record, direct.context);
  return 0;
}

int32_t DirectBreak(uint32_t kind, uint32_t, void *context) {
  Session &session = *static_cast<Session *>(context);
  // The session takes the break before the observer sees it, as in Handle, so the counts are
  // already up to date when emitBreak runs.
  const int32_t result = TakeBreak(session, kind);
  const DirectObserver &direct = session.options->direct;
  direct.emitBreak(kind, direct.context);
  return result;
}

// One PxStreamSection (when due) and one PxStreamRead. False when reading
// must stop (the section could not be set up, or the read sent no break at
// all).
bool Step(Session &session) {
  const FilterApi &api = *session.api;
  if (!session.sectionStarted) {
    ++session.sectionsRead;
    session.readsInSection = 0;
    session.columnsInSection = 0;
    // The entry must exist before streamSection runs, because Handle writes the section type into
    // the last entry during that call.
    session.result->sections.push_back(SectionResult{});
    session.result->sections.back().index = session.section;
    session.result->sections.back().status = api.streamSection(session.file, session.state);
    session.sectionStarted = true;
    // A negative status alone ends the reading; a positive one is kept in the result and the read
    // goes ahead.
    if (session.result->sections.back().status < 0) {
      session.result->sectionFailed = true;
      return false;
    }
  }
  // Cleared before each read, since the code below judges the read by what TakeBreak leaves in
  // these two fields.
  session.endBreak = 0;
  session.breaksInRead = 0;
  api.streamRead(session.file, session.state);
  ++session.result->reads;
  ++session.readsInSection;
  // A section break makes the next Step set up the following section. After a cell pause neither
  // branch applies, and the next Step reads on in the same section without a new set-up.
  if (session.endBreak == QPW_BREAK_LAST_SECTION) {
    session.finished = true;
  } else if (session.endBreak == QPW_BREAK_SECTION) {
    ++session.section;
    session.sectionStarted = false;
  }
  return session.breaksInRead != 0;
}

void ReadSections(Session &session) {
  const SessionOptions &options = *session.options;
  SessionResult &result = *session.result;
  if (options.onOpen) {
    options.onOpen(session);
  }
  if (options.resumeFrom != nullptr) {
    RestorePosition(session, *options.resumeFrom);
  }
  while (!session.finished) {
    // Counted from the last restore, so a restored position gets the full allowance again although
    // result.reads keeps growing.
    const bool fixedBound =
        options.maxReads != 0 && result.reads - session.readsAtRestore >= options.maxReads;
    if (fixedBound || ReadBoundExceeded(session)) {
      result.readLimit = true;
    } else if (!Step(session)) {
      if (result.sectionFailed) {
        return;
      }
      result.stalled = true;
    }
    // The cell limit, the stop flag and failed allocations are tested before the onStop hook, so
    // the hook cannot resume a session that ended for one of these reasons.
    if (options.maxCells != 0 && session.cellBreaks >= options.maxCells) {
      result.cellLimit = true;
      return;
    }
    if (options.stop != nullptr && options.stop->load(std::memory_order_relaxed)) {
      result.stopped = true;
      return;
    }
    if (AllocationFailures() != session.allocationFailuresBefore) {
      result.outOfMemory = true;
      return;
    }
    if (result.readLimit || result.stalled) {
      // A hook that returns true must have restored a position. Otherwise the counts behind the
      // bound stay as they were, and the next pass reaches the same limit.
      if (!options.onStop || !options.onStop(session)) {
        return;
      }
      result.readLimit = false;
      result.stalled = false;
      continue;
    }
    // Runs after the last section's break too: a hook that restores an earlier position there
    // clears finished, and the loop reads on.
    if (options.onRead) {
      options.onRead(session);
    }
  }
  result.completed = true;
}

}  // namespace

bool ReadBoundExceeded(const Session &session) {
  const uint64_t size = session.options->fileSize;
  if (size == 0) {
    return false;
  }
  // Before a column has been sent, one is assumed, which allows 65536 + 16 = 65552 reads; three
  // columns allow 196624. For the sections, a file of 1000 bytes allows 1000 / 4 + 1 = 251.
  const uint64_t cells = std::max<uint64_t>(session.columnsInSection, 1) * kMaxSheetRows;
  return session.sectionsRead > size / kMinSectionBytes + 1 ||
         session.readsInSection > cells + kSectionReadSlack;
}

SavedPosition SavePosition(Session &session) {
  const FilterApi &api = *session.api;
  SavedPosition position;
  // The tell comes before getData, so that the data copied out holds the current place in the
  // file.
  api.streamTell(session.file, session.state);
  api.getData(position.saveData.data(), session.state);
  position.sectionData.resize(QPW_SECTION_DATA_SIZE);
  api.getSectionData(position.sectionData.data(), session.state);
  position.section = session.section;
  position.sectionStarted = session.sectionStarted;
  position.finished = session.finished;
  return position;
}

int16_t RestorePosition(Session &session, const SavedPosition &position) {
  const FilterApi &api = *session.api;
  api.setData(position.saveData.data(), session.state);
  // A position without section data of the full size, such as a default one, skips this call, so
  // the library is never handed a short buffer.
  if (position.sectionData.size() == QPW_SECTION_DATA_SIZE) {
    api.setSectionData(position.sectionData.data(), session.state);
  }
  session.section = position.section;
  session.sectionStarted = position.sectionStarted;
  session.finished = position.finished;
  // The bounds on work start afresh here, or a host that restores often would run into them on a
  // sound file.
  session.readsAtRestore = session.result->reads;
  session.sectionsRead = 0;
  session.readsInSection = 0;
  // Restored inside a section, its columns are not sent again.
  session.columnsInSection = position.sectionStarted ? kMaxSheetColumns : 0;
  // The seek comes last, after the library has been given the saved data it is to go by.
  return api.streamSeek(session.file, session.state);
}

SessionResult RunSession(const FilterApi &api, HostFile *hostFile, uint32_t fileId,
                         const SessionOptions &options) {
  SessionResult result;
  // The fault count is not reset per session, so the session's own share is the difference taken
  // at the end.
  const uint64_t faultsBefore = UserValueFaults();
  FilterState *state = api.allocProc();
  if (state == nullptr) {
    return result;
  }
  LocalFile *file = nullptr;
  api.localUp(hostFile, &file, state);
  if (file == nullptr) {
    api.freeProc(state);
    return result;
  }
  result.allocated = true;
  Session session;
  session.api = &api;
  session.state = state;
  session.file = file;
  session.options = &options;
  session.result = &result;
  session.allocationFailuresBefore = AllocationFailures();
  DirectRoutines direct;
  // Both routines or neither: with one missing, direct stays empty and the cells and breaks arrive
  // through Handle.
  if (options.direct.dataCell != nullptr && options.direct.emitBreak != nullptr) {
    direct = {&session, DirectDataCell, DirectBreak};
  }
  // The callback holds a reference to the local session, so it must be removed before this
  // function returns.
  const HostCallsHandle handle = InstallHostCalls(
      api, state, [&session](HostCall &call) { Handle(session, call); }, direct);
  result.openResult = api.streamOpen(file, fileId, 0, result.openInfo.data(), state);
  // A refused open skips the reading, but the close and the teardown below run either way, in the
  // reverse order of the set-up.
  if (result.openResult >= 0) {
    ReadSections(session);
  }
  api.streamClose(file, state);
  HostFile *returned = nullptr;
  api.localDown(file, &returned, state);
  RemoveHostCalls(handle);
  api.freeProc(state);
  result.userValueFaults = UserValueFaults() - faultsBefore;
  return result;
}

uint32_t DefaultFileId(uint16_t versionWord) {
  return versionWord == 0x1002 ? QPW_FILE_ID_QPW6 : QPW_FILE_ID_QPW;
}

}  // namespace qpwhost
