#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/byte_order.h"
#include "fuzz/host_checks.h"
#include "fuzz/resume_log.h"
#include "host/file/memory_file.h"
#include "qpwfilter.h"

namespace qpwfuzz {
namespace {

// Host calls after which the host stops reading (a host may stop at any cell;
// a sheet's dimensions alone can ask for 256 x 65536 cells).
constexpr uint32_t kCallBudget = 1u << 16;
constexpr uint64_t kMaxRestores = 8;
// What a host read serves with the short-reads knob.
constexpr uint32_t kShortReadBytes = 7;
// A read may fill the buffer a few times per host call it makes (a cell and
// its style lie anywhere in the file) and pass over the file a few times per
// section it starts; beyond that it is reading without end.
constexpr uint64_t kFillsPerCall = 8;
constexpr uint64_t kPassesPerSection = 8;
// Past the end of the file every byte read asks the host again; a body read
// byte by byte there takes at most one length field's worth (65535) of them,
// and a section meets the end a few times at most.
constexpr uint64_t kEndReadsPerSection = 4 * 65536;

enum ControlBits : uint8_t {
  kFileIdMask = 3,
  kReadOnAfterFailedSection = 4,
  kShortHostReads = 8,
  kFixedColumns = 16,
};

enum BreakBits : uint8_t {
  kPause = 1,
  kSave = 2,
  kRestoreShift = 2,
  kRestoreSame = 1,
  kRestoreFresh = 2,
};

// One state block with its reader over the notebook.
struct Block {
  qpwhost::MemoryFile host;
  LocalFile *file = nullptr;
  FilterState *st = nullptr;
  uint32_t userA = 0;
  uint32_t userB = 0;
};

struct Saved {
  bool valid = false;
  bool atSectionStart = false;
  size_t mark = 0;  // where the resume log stood
  uint8_t save[QPW_SAVE_DATA_SIZE] = {};
  uint8_t section[QPW_SECTION_DATA_SIZE] = {};
};

struct Session {
  const uint8_t *notebook = nullptr;
  size_t size = 0;
  uint16_t fileId = 0;
  uint8_t control = 0;
  Script script;
  HostChecks checks;
  ResumeLog log;
  bool answered = false;  // with kFixedColumns: the first answer is kept
  uint32_t answer = 0;
  std::unique_ptr<Block> block;
  uint32_t blocksOpened = 0;
  int lastBreak = 0;           // the break that ended the current read
  uint8_t pauseAction = 0;     // the script byte of the kind-4 break that paused
  bool saveAtSection = false;  // the kind-3 break asked for a save
  Saved saved;
  uint64_t restores = 0;
  uint64_t sections = 0;
  uint64_t hostReads = 0;  // host read calls of closed blocks
  uint64_t hostBytes = 0;  // and the bytes they served
};

Session *g_session = nullptr;  // the routines find the session through it

uint16_t ChooseFileId(const uint8_t *notebook, size_t size, uint8_t control) {
  switch (control & kFileIdMask) {
    case 1:
      return QPW_FILE_ID_QPW;
    case 2:
      return QPW_FILE_ID_QPW6;
    case 3:
      return QPW_FILE_ID_OLD;
    default:
      break;
  }
  const bool v6 = size >= 6 && notebook[4] == 0x02 && notebook[5] == 0x10;
  return v6 ? QPW_FILE_ID_QPW6 : QPW_FILE_ID_QPW;
}

int32_t OnBreak(uint32_t kind, uint32_t zero, uint32_t userA, uint32_t userB) {
  Session &s = *g_session;
  CheckBreak(&s.checks, kind, zero, userA, userB);
  NoteCall(&s.log, CallKey(SO_EMIT_BREAK, {kind}));
  switch (kind) {
    case QPW_BREAK_CELL: {
      if (s.checks.calls > kCallBudget) {
        s.lastBreak = QPW_BREAK_CELL;
        s.pauseAction = 0;
        return 1;
      }
      const uint8_t action = s.script.Take(0);
      if ((action & kPause) == 0) {
        return 0;
      }
      s.lastBreak = QPW_BREAK_CELL;
      s.pauseAction = action;
      return 1;
    }
    case QPW_BREAK_SECTION:
      s.lastBreak = QPW_BREAK_SECTION;
      s.saveAtSection = (s.script.Take(0) & kPause) != 0;
      return 1;
    case QPW_BREAK_LAST_SECTION:
      s.lastBreak = QPW_BREAK_LAST_SECTION;
      return 1;
    default:
      return s.script.Take(0);  // kind 10: the answer is not used
  }
}

int32_t OnQueryHost(uint32_t question, uint32_t *answer, uint32_t userA, uint32_t userB) {
  Session &s = *g_session;
  CheckQuery(&s.checks, question, answer, userA, userB);
  if (s.answered && (s.control & kFixedColumns) != 0) {
    *answer = s.answer;
    return 0;
  }
  uint32_t first = 0;
  uint32_t last = 0xFFFF;
  if (s.script.size != 0) {
    first = s.script.Take(0);
    last = s.script.Take(0);
    if (last >= 0xF8) {
      last |= 0xFF00;
    }
  }
  *answer = first | (last << 16);
  s.answer = *answer;
  s.answered = true;
  return 0;
}

int32_t OnDataCell(const void *cell, uint32_t a, uint32_t b) {
  CheckDataCell(&g_session->checks, cell, a, b);
  NoteCall(&g_session->log, DataCellKey(cell));
  return 0;
}
int32_t OnTextCell(const void *header, uint32_t count, const char *text, uint32_t more, uint32_t a,
                   uint32_t b) {
  CheckTextCell(&g_session->checks, header, count, text, more, a, b);
  const auto *h = static_cast<const uint8_t *>(header);
  NoteCall(&g_session->log, CallKey(SO_EMIT_TEXT_CELL,
                                    {qpw::GetU16(h, QPW_TEXT_ALIGNMENT),
                                     qpw::GetU16(h, QPW_TEXT_ATTRIBUTES), count, more},
                                    text, count));
  return 0;
}
int32_t OnTextMore(uint32_t count, const char *text, uint32_t more, uint32_t a, uint32_t b) {
  CheckTextMore(&g_session->checks, count, text, more, a, b);
  NoteCall(&g_session->log, CallKey(SO_EMIT_TEXT_MORE, {count, more}, text, count));
  return 0;
}
int32_t OnBeginColumns(uint32_t a, uint32_t b) {
  CheckColumnsBegin(&g_session->checks, a, b);
  NoteCall(&g_session->log, CallKey(SO_BEGIN_COLUMNS, {}));
  return 0;
}
int32_t OnColumn(const void *column, uint32_t a, uint32_t b) {
  CheckColumn(&g_session->checks, column, a, b);
  const auto *c = static_cast<const uint8_t *>(column);
  NoteCall(&g_session->log,
           CallKey(SO_EMIT_COLUMN, {qpw::GetU32(c, QPW_COLUMN_WIDTH)}, c + QPW_COLUMN_NAME,
                   std::strlen(reinterpret_cast<const char *>(c + QPW_COLUMN_NAME))));
  return 0;
}
int32_t OnEndColumns(uint32_t a, uint32_t b) {
  CheckColumnsEnd(&g_session->checks, a, b);
  NoteCall(&g_session->log, CallKey(SO_END_COLUMNS, {}));
  return 0;
}
int32_t OnSectionType(uint32_t type, uint32_t a, uint32_t b) {
  CheckSectionType(&g_session->checks, type, a, b);
  NoteCall(&g_session->log, CallKey(SO_SET_SECTION_TYPE, {type}));
  return 0;
}
int32_t OnSectionName(const char *name, uint32_t a, uint32_t b) {
  CheckSectionName(&g_session->checks, name, a, b);
  NoteCall(&g_session->log, CallKey(SO_SET_SECTION_NAME, {}, name, std::strlen(name)));
  return 0;
}
int32_t OnDateOrigin(uint32_t day, uint32_t zero, uint32_t a, uint32_t b) {
  CheckDateOrigin(&g_session->checks, day, zero, a, b);
  NoteCall(&g_session->log, CallKey(SO_SET_DATE_ORIGIN, {day, zero}));
  return 0;
}
int32_t OnPaletteMark(uint32_t a, uint32_t b) {
  CheckPlain(&g_session->checks, a, b);
  return 0;
}
int32_t OnPaletteEntry(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t b) {
  CheckPaletteEntry(&g_session->checks, red, green, blue, a, b);
  NoteCall(&g_session->log, CallKey(SO_PALETTE_ENTRY, {red, green, blue}));
  return 0;
}
int32_t OnFrame(const void *frame, uint32_t a, uint32_t b) {
  CheckFrame(&g_session->checks, frame, a, b);
  NoteCall(&g_session->log, CallKey(SO_SET_DRAWING_FRAME, {}, frame, QPW_FRAME_SIZE));
  return 0;
}
int32_t OnDrawOp(uint32_t opcode, uint32_t length, const void *body, uint32_t a, uint32_t b) {
  CheckDrawOp(&g_session->checks, opcode, length, body, a, b);
  NoteCall(&g_session->log, CallKey(SO_DRAW_OP, {opcode, length}, body, length));
  return 0;
}
int32_t OnDrawAttr(uint32_t kind, uint32_t length, const void *body, uint32_t a, uint32_t b) {
  CheckDrawAttr(&g_session->checks, kind, length, body, a, b);
  NoteCall(&g_session->log, CallKey(SO_DRAW_ATTR, {kind, length}, body, length));
  return 0;
}

template <typename Fn>
void Install(int id, Fn fn, FilterState *st) {
  PxSetSoRtn(id, reinterpret_cast<SoRoutine>(fn), st);
}

void InstallRoutines(FilterState *st) {
  Install(SO_EMIT_BREAK, static_cast<SoEmitBreakFn>(OnBreak), st);
  Install(SO_EMIT_DATA_CELL, static_cast<SoEmitDataCellFn>(OnDataCell), st);
  Install(SO_EMIT_TEXT_CELL, static_cast<SoEmitTextCellFn>(OnTextCell), st);
  Install(SO_EMIT_TEXT_MORE, static_cast<SoEmitTextMoreFn>(OnTextMore), st);
  Install(SO_BEGIN_COLUMNS, static_cast<SoNoArgFn>(OnBeginColumns), st);
  Install(SO_EMIT_COLUMN, static_cast<SoEmitColumnFn>(OnColumn), st);
  Install(SO_END_COLUMNS, static_cast<SoNoArgFn>(OnEndColumns), st);
  Install(SO_SET_SECTION_TYPE, static_cast<SoSetSectionTypeFn>(OnSectionType), st);
  Install(SO_SET_SECTION_NAME, static_cast<SoSetSectionNameFn>(OnSectionName), st);
  Install(SO_SET_DATE_ORIGIN, static_cast<SoSetDateOriginFn>(OnDateOrigin), st);
  Install(SO_QUERY_HOST, static_cast<SoQueryHostFn>(OnQueryHost), st);
  Install(SO_BEGIN_PALETTE, static_cast<SoNoArgFn>(OnPaletteMark), st);
  Install(SO_PALETTE_ENTRY, static_cast<SoPaletteEntryFn>(OnPaletteEntry), st);
  Install(SO_END_PALETTE, static_cast<SoNoArgFn>(OnPaletteMark), st);
  Install(SO_SET_DRAWING_FRAME, static_cast<SoSetDrawingFrameFn>(OnFrame), st);
  Install(SO_DRAW_OP, static_cast<SoDrawOpFn>(OnDrawOp), st);
  Install(SO_DRAW_ATTR, static_cast<SoDrawAttrFn>(OnDrawAttr), st);
}

// Allocates, wraps and opens a block over the notebook; nullptr when the
// library refuses the notebook (or memory is short).
std::unique_ptr<Block> OpenBlock(Session *s) {
  auto block = std::make_unique<Block>();
  block->host = qpwhost::MakeMemoryFile(s->notebook, s->size);
  if ((s->control & kShortHostReads) != 0) {
    block->host.maxReadBytes = kShortReadBytes;
  }
  block->userA = 0x5100A000u + s->blocksOpened;
  block->userB = 0xB0B0B0B0u ^ s->blocksOpened;
  ++s->blocksOpened;
  block->st = PxAllocProc();
  if (block->st == nullptr) {
    return nullptr;
  }
  PxLocalUp(&block->host.host, &block->file, block->st);
  if (block->file == nullptr) {
    PxFreeProc(block->st);
    return nullptr;
  }
  InstallRoutines(block->st);
  PxSetUser(block->userA, block->userB, block->st);
  s->checks.userA = block->userA;
  s->checks.userB = block->userB;
  uint8_t info[QPW_OPEN_INFO_SIZE];
  std::memset(info, 0xEE, sizeof info);
  const int16_t opened = PxStreamOpen(block->file, s->fileId, 0, info, block->st);
  CheckOpenResult(opened, info);
  if (opened != QPW_OK) {
    PxStreamClose(block->file, block->st);
    HostFile *back = nullptr;
    PxLocalDown(block->file, &back, block->st);
    Expect(back == &block->host.host, "PxLocalDown gives back the HostFile it wrapped");
    PxFreeProc(block->st);
    return nullptr;
  }
  return block;
}

void CloseBlock(Session *s, std::unique_ptr<Block> block) {
  PxStreamClose(block->file, block->st);
  HostFile *back = nullptr;
  PxLocalDown(block->file, &back, block->st);
  Expect(back == &block->host.host, "PxLocalDown gives back the HostFile it wrapped");
  PxFreeProc(block->st);
  s->hostReads += block->host.readCalls;
  s->hostBytes += block->host.bytesServed;
}

// Fails when the reading so far is out of all proportion to the input and to
// the work the host saw: the bytes served, and the read calls, which past the
// end of the file serve nothing.
void CheckReadingBound(const Session &s) {
  const uint64_t served = (s.control & kShortHostReads) != 0 ? kShortReadBytes : kLocalBufferBytes;
  const uint64_t passes = s.sections + s.restores + 1;
  const uint64_t fills =
      64 + kFillsPerCall * s.checks.calls + kPassesPerSection * (s.size / served + 2) * passes;
  const uint64_t reads = s.hostReads + s.block->host.readCalls;
  const uint64_t bytes = s.hostBytes + s.block->host.bytesServed;
  if (bytes > fills * served || reads > fills + kEndReadsPerSection * passes) {
    std::fprintf(stderr,
                 "qpwfuzz: %llu host reads serving %llu bytes for %zu bytes, %u host calls, "
                 "%llu sections\n",
                 static_cast<unsigned long long>(reads), static_cast<unsigned long long>(bytes),
                 s.size, s.checks.calls, static_cast<unsigned long long>(s.sections));
    Fail("reading without end");
  }
}

void SavePosition(Session *s, bool atSectionStart) {
  Block &b = *s->block;
  Expect(PxStreamTell(b.file, b.st) == 0, "PxStreamTell returns 0");
  PxGetData(s->saved.save, b.st);
  PxGetSectionData(s->saved.section, b.st);
  s->saved.valid = true;
  s->saved.atSectionStart = atSectionStart;
  s->saved.mark = MarkPosition(s->log);
}

void RestoreInto(Session *s, Block *b) {
  PxSetData(s->saved.save, b->st);
  PxSetSectionData(s->saved.section, b->st);
  const int16_t sought = PxStreamSeek(b->file, b->st);
  Expect(sought == 0 || sought == QPW_ERR_SEEK, "PxStreamSeek returns 0 or -1");
}

// Restores the saved position into the same block, a fresh one, or both in turn.
void Restore(Session *s, uint8_t how) {
  ++s->restores;
  StartReplay(&s->log, s->saved.mark);
  if ((how & kRestoreSame) != 0) {
    RestoreInto(s, s->block.get());
  }
  if ((how & kRestoreFresh) != 0) {
    std::unique_ptr<Block> fresh = OpenBlock(s);
    Expect(fresh != nullptr, "the notebook opens again in a fresh block");
    RestoreInto(s, fresh.get());
    std::unique_ptr<Block> old = std::move(s->block);
    s->block = std::move(fresh);
    s->checks.userA = old->userA;
    s->checks.userB = old->userB;
    CloseBlock(s, std::move(old));
    s->checks.userA = s->block->userA;
    s->checks.userB = s->block->userB;
  }
  s->checks.textPending = false;
}

// Sections and reads until the last section, the host's budget or a failed
// section set-up ends the read.
void ReadSections(Session *s) {
  bool inSection = false;
  while (s->checks.calls <= kCallBudget) {
    Block &b = *s->block;
    if (!inSection) {
      ++s->sections;
      const int16_t started = PxStreamSection(b.file, b.st);
      Expect(started == 0 || started == QPW_ERR_SEEK, "PxStreamSection returns 0 or -1");
      if (started != 0 && (s->control & kReadOnAfterFailedSection) == 0) {
        return;
      }
      inSection = true;
    }
    s->lastBreak = 0;
    s->pauseAction = 0;
    Expect(PxStreamRead(b.file, b.st) == 0, "PxStreamRead returns 0");
    CheckReadingBound(*s);
    Expect(!s->checks.textPending, "a read ends between texts");
    Expect(s->lastBreak != 0, "a read ends on a break answered non-zero");
    if (s->lastBreak == QPW_BREAK_LAST_SECTION) {
      return;
    }
    if (s->lastBreak == QPW_BREAK_SECTION) {
      inSection = false;
      if (s->saveAtSection) {
        SavePosition(s, true);
      }
      continue;
    }
    const uint8_t action = s->pauseAction;
    if ((action & kSave) != 0) {
      SavePosition(s, false);
    }
    const uint8_t how = static_cast<uint8_t>((action >> kRestoreShift) & 3);
    if (how != 0 && s->saved.valid && s->restores < kMaxRestores) {
      Restore(s, how);
      inSection = !s->saved.atSectionStart;
    }
  }
}

}  // namespace

void FuzzWholeRead(const uint8_t *data, size_t size) {
  Session s;
  size_t scriptLength = 0;
  if (size >= kControlBytes) {
    s.control = data[0];
    scriptLength = data[1];
    if (scriptLength > size - kControlBytes) {
      scriptLength = size - kControlBytes;
    }
    s.script = MakeScript(data + kControlBytes, scriptLength);
    s.notebook = data + kControlBytes + scriptLength;
    s.size = size - kControlBytes - scriptLength;
  } else {
    s.notebook = data;
    s.size = size;
  }
  s.fileId = ChooseFileId(s.notebook, s.size, s.control);
  s.log.on = (s.control & kFixedColumns) != 0;
  g_session = &s;
  s.block = OpenBlock(&s);
  if (s.block != nullptr) {
    ReadSections(&s);
    CloseBlock(&s, std::move(s.block));
  }
  g_session = nullptr;
}

}  // namespace qpwfuzz
