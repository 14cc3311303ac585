// The session and the host routine callbacks against a small fake library:
// each sheet section of the fake has a number of cells, one kind-4 break per
// cell, and a section break after the last.
#include "host/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "host/write/trace.h"

namespace qpwhost {
namespace {

using Lines = std::vector<std::string>;

// The library's state during a session. The callbacks ignore the FilterState and LocalFile they
// are passed and work on the one global fake, so two sessions cannot share it at once. section and
// cell name the next cell to send, which lets a paused reading go on from there.
struct Fake {
  SoRoutine slots[65] = {};
  uint32_t userA = 0;
  uint32_t userB = 0;
  std::vector<uint32_t> cellsPerSection;
  uint32_t section = 0;
  uint32_t cell = 0;   // next cell of the section
  // The form holds while a section has fewer than 1000 cells: section 1, cell 2 is 1002, which
  // StreamSeek splits again with / and %.
  uint32_t saved = 0;  // section * 1000 + cell, as PxStreamTell leaves it
  uint8_t data[QPW_SAVE_DATA_SIZE] = {};
  bool silentRead = false;    // PxStreamRead sends nothing
  bool wrongUser = false;     // pass a foreign userB
  bool everyRoutine = false;  // PxStreamRead calls every other routine once, then breaks
  int failingSection = -1;    // PxStreamSection returns -1 for the section of this index
  uint32_t reads = 0;         // PxStreamRead calls
  int dummyState = 0;
  int dummyFile = 0;
};
Fake fake;

uint32_t UserB() {
  return fake.wrongUser ? fake.userB + 1 : fake.userB;
}

// Returns the host's answer; StreamRead ends the current read when a cell break is answered with
// anything but 0.
int32_t Break(uint32_t kind) {
  return reinterpret_cast<SoEmitBreakFn>(fake.slots[SO_EMIT_BREAK])(kind, 0, fake.userA, UserB());
}

FilterState *AllocProc() {
  return reinterpret_cast<FilterState *>(&fake.dummyState);
}
void FreeProc(FilterState *) {}
void LocalUp(HostFile *, LocalFile **file, FilterState *) {
  *file = reinterpret_cast<LocalFile *>(&fake.dummyFile);
}
void LocalDown(LocalFile *, HostFile **file, FilterState *) {
  *file = nullptr;
}
void SetUser(uint32_t a, uint32_t b, FilterState *) {
  fake.userA = a;
  fake.userB = b;
}
void SetSoRtn(int32_t id, SoRoutine routine, FilterState *) {
  fake.slots[id] = routine;
}
// Any file id but 1420 is refused with -2. The info block is filled with 0x11 either way, a value
// a test can look for in openInfo.
int16_t StreamOpen(LocalFile *, uint32_t fileId, uint32_t, void *info, FilterState *) {
  std::memset(info, 0x11, QPW_OPEN_INFO_SIZE);
  return fileId == 1420 ? 0 : -2;
}
void StreamClose(LocalFile *, FilterState *) {}
// The section type goes out before the status is returned, so a section that fails still leaves a
// SetSectionType line in the trace. The default failingSection of -1 matches no index.
int16_t StreamSection(LocalFile *, FilterState *) {
  reinterpret_cast<SoSetSectionTypeFn>(fake.slots[SO_SET_SECTION_TYPE])(1, fake.userA, UserB());
  return static_cast<int16_t>(static_cast<int>(fake.section) == fake.failingSection ? -1 : 0);
}
template <typename Fn>
Fn Slot(int id) {
  return reinterpret_cast<Fn>(fake.slots[id]);
}

// Every record a routine gets is longer than the routine's record, so the
// callbacks must take exactly their own size.
void CallEveryRoutine() {
  // Byte i holds the value i, so a decoded field shows the offset it was read from: 770 is 0x0302,
  // the two bytes at offset 2.
  uint8_t bytes[64];
  for (int i = 0; i < 64; ++i) {
    bytes[i] = static_cast<uint8_t>(i);
  }
  const uint32_t a = fake.userA;
  const uint32_t b = fake.userB;
  Slot<SoEmitDataCellFn>(SO_EMIT_DATA_CELL)(bytes, a, b);
  // The count of 3 is shorter than the string, so a callback that read on to the terminating zero
  // would give "abcd" where the test expects "abc".
  Slot<SoEmitTextCellFn>(SO_EMIT_TEXT_CELL)(bytes, 3, "abcd", 1, a, b);
  Slot<SoEmitTextMoreFn>(SO_EMIT_TEXT_MORE)(2, "xyz", 0, a, b);
  Slot<SoNoArgFn>(SO_BEGIN_COLUMNS)(a, b);
  Slot<SoEmitColumnFn>(SO_EMIT_COLUMN)(bytes, a, b);
  Slot<SoNoArgFn>(SO_END_COLUMNS)(a, b);
  Slot<SoSetSectionNameFn>(SO_SET_SECTION_NAME)("N\xe9", a, b);
  Slot<SoSetDateOriginFn>(SO_SET_DATE_ORIGIN)(QPW_DATE_ORIGIN_JULIAN_DAY, 0, a, b);
  Slot<SoNoArgFn>(SO_BEGIN_PALETTE)(a, b);
  Slot<SoPaletteEntryFn>(SO_PALETTE_ENTRY)(1, 2, 3, a, b);
  Slot<SoNoArgFn>(SO_END_PALETTE)(a, b);
  Slot<SoSetDrawingFrameFn>(SO_SET_DRAWING_FRAME)(bytes, a, b);
  Slot<SoDrawOpFn>(SO_DRAW_OP)(QPW_OP_PATH_END, 0, nullptr, a, b);
  Slot<SoDrawOpFn>(SO_DRAW_OP)(QPW_OP_PATH_DRAW, 2, bytes + 3, a, b);
  Slot<SoDrawAttrFn>(SO_DRAW_ATTR)(QPW_ATTR_HATCH_BACKGROUND, 2, bytes + 2, a, b);
  Break(QPW_BREAK_DRAWING);
  Break(QPW_BREAK_LAST_SECTION);
}

int16_t StreamRead(LocalFile *, FilterState *) {
  ++fake.reads;
  if (fake.silentRead) {
    return 0;
  }
  if (fake.everyRoutine) {
    CallEveryRoutine();
    return 0;
  }
  uint32_t range = 0;
  // The fake makes no use of the range the host answers with. The call is there for the trace,
  // where it marks the start of a read.
  reinterpret_cast<SoQueryHostFn>(fake.slots[SO_QUERY_HOST])(1, &range, fake.userA, UserB());
  while (fake.cell < fake.cellsPerSection[fake.section]) {
    // Advance before the break: when the host answers nonzero the read returns at once, and the
    // next one must begin with the following cell, not send this one twice.
    ++fake.cell;
    if (Break(QPW_BREAK_CELL) != 0) {
      return 0;
    }
  }
  // Taken before section moves on. The position is set to the start of the next section before the
  // break goes out, so the following read begins there whatever the host answers. After the last
  // section no read may follow, as section then lies past the end of cellsPerSection.
  const bool last = fake.section + 1 == fake.cellsPerSection.size();
  fake.cell = 0;
  ++fake.section;
  Break(last ? QPW_BREAK_LAST_SECTION : QPW_BREAK_SECTION);
  return 0;
}
// The position goes into the first four bytes of data, from where GetData copies it out. On the
// way back SetData must come before StreamSeek, which reads those bytes.
int16_t StreamTell(LocalFile *, FilterState *) {
  fake.saved = fake.section * 1000 + fake.cell;
  std::memcpy(fake.data, &fake.saved, 4);
  return 0;
}
int16_t StreamSeek(LocalFile *, FilterState *) {
  std::memcpy(&fake.saved, fake.data, 4);
  fake.section = fake.saved / 1000;
  fake.cell = fake.saved % 1000;
  return 0;
}
void GetData(void *dest, FilterState *) {
  std::memcpy(dest, fake.data, QPW_SAVE_DATA_SIZE);
}
void SetData(const void *src, FilterState *) {
  std::memcpy(fake.data, src, QPW_SAVE_DATA_SIZE);
}
// The fake has no section data to keep: saving hands out zeros and restoring ignores what it gets,
// as section and cell are the whole position.
void GetSectionData(void *dest, FilterState *) {
  std::memset(dest, 0, QPW_SECTION_DATA_SIZE);
}
void SetSectionData(const void *, FilterState *) {}

FilterApi FakeApi(std::vector<uint32_t> cells) {
  // Clears what the test before left, so flags such as silentRead or failingSection must be set
  // after this call and before the session runs.
  fake = Fake{};
  fake.cellsPerSection = std::move(cells);
  FilterApi api{};
  api.allocProc = AllocProc;
  api.freeProc = FreeProc;
  api.localUp = LocalUp;
  api.localDown = LocalDown;
  api.setUser = SetUser;
  api.setSoRtn = SetSoRtn;
  api.streamOpen = StreamOpen;
  api.streamClose = StreamClose;
  api.streamSection = StreamSection;
  api.streamRead = StreamRead;
  api.streamTell = StreamTell;
  api.streamSeek = StreamSeek;
  api.getData = GetData;
  api.setData = SetData;
  api.getSectionData = GetSectionData;
  api.setSectionData = SetSectionData;
  return api;
}

SessionResult RunFake(const FilterApi &api, SessionOptions options, Lines *lines,
                      uint32_t fileId = 1420) {
  // Replaces any observer in options. Lines are appended, so a second run with the same vector
  // keeps the first run's lines in front.
  options.observer = [lines](const HostCall &call) { lines->push_back(FormatTraceLine(call)); };
  return RunSession(api, nullptr, fileId, options);
}

const char kType[] = R"({"fn":"SetSectionType","type":1})";
const char kQuery[] = R"({"fn":"QueryHost","question":1,"first":0,"last":255})";
const char kCell[] = R"({"fn":"EmitBreak","kind":4,"ret":0})";
const char kPaused[] = R"({"fn":"EmitBreak","kind":4,"ret":1})";
const char kNext[] = R"({"fn":"EmitBreak","kind":3,"ret":1})";
const char kLast[] = R"({"fn":"EmitBreak","kind":2,"ret":1})";

TEST(Session, ReadsEverySectionToTheLastBreak) {
  const FilterApi api = FakeApi({2, 1});
  Lines lines;
  SessionOptions options;
  options.firstColumn = 3;
  options.lastColumn = 7;
  const SessionResult r = RunFake(api, options, &lines);
  const char query[] = R"({"fn":"QueryHost","question":1,"first":3,"last":7})";
  // With no pause asked for, each section takes a single read, so there is one query per section,
  // and both carry the column range from the options.
  EXPECT_EQ(lines, (Lines{kType, query, kCell, kCell, kNext, kType, query, kCell, kLast}));
  EXPECT_TRUE(r.allocated);
  EXPECT_EQ(r.openResult, 0);
  EXPECT_EQ(r.openInfo[0], 0x11);
  ASSERT_EQ(r.sections.size(), 2u);
  EXPECT_EQ(r.sections[0].status, 0);
  EXPECT_EQ(r.sections[1].status, 0);
  EXPECT_EQ(r.sections[1].type, 1u);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.reads, 2u);
  EXPECT_EQ(r.userValueFaults, 0u);
}

TEST(Session, ASectionThatCannotBeSetUpEndsTheReading) {
  const FilterApi api = FakeApi({2, 1, 1});
  fake.failingSection = 1;
  Lines lines;
  const SessionResult r = RunFake(api, {}, &lines);
  // The type line of section 1 is the last: its setup returns -1, so no read follows and section 2
  // is never tried.
  EXPECT_EQ(lines, (Lines{kType, kQuery, kCell, kCell, kNext, kType}));
  ASSERT_EQ(r.sections.size(), 2u);
  EXPECT_EQ(r.sections[1].status, -1);
  EXPECT_TRUE(r.sectionFailed);
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(r.stalled);
  EXPECT_EQ(r.reads, 1u);
  EXPECT_EQ(fake.reads, 1u);
}

TEST(Session, RefusedOpenReadsNothing) {
  const FilterApi api = FakeApi({1});
  Lines lines;
  const SessionResult r = RunFake(api, {}, &lines, 1429);
  EXPECT_EQ(r.openResult, -2);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(r.sections.empty());
  EXPECT_FALSE(r.completed);
}

TEST(Session, PausesEveryNthCell) {
  const FilterApi api = FakeApi({3, 2});
  Lines lines;
  SessionOptions options;
  options.pauseEvery = 2;
  const SessionResult r = RunFake(api, options, &lines);
  // The count of cells runs on across sections: the pauses fall on cells 2 and 4 of the notebook,
  // and cell 4 is the first of section 1. Each section thus takes two reads.
  EXPECT_EQ(lines, (Lines{kType, kQuery, kCell, kPaused, kQuery, kCell, kNext, kType, kQuery,
                          kPaused, kQuery, kCell, kLast}));
  EXPECT_EQ(r.reads, 4u);
  EXPECT_TRUE(r.completed);
}

TEST(Session, StopsOnASilentReadAndOnTheReadLimit) {
  FilterApi api = FakeApi({5});
  fake.silentRead = true;
  Lines lines;
  SessionResult r = RunFake(api, {}, &lines);
  EXPECT_TRUE(r.stalled);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.reads, 1u);

  // A new fake has silentRead off, so cells arrive again and the limit ends the session after 3 of
  // the 5.
  api = FakeApi({5});
  SessionOptions options;
  options.pauseEvery = 1;
  options.maxReads = 3;
  r = RunFake(api, options, &lines);
  EXPECT_TRUE(r.readLimit);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.reads, 3u);
}

TEST(Session, TheBoundOnWorkFollowsWhatTheFileCanHold) {
  // A section sends no columns, so it holds at most one cell per row of a
  // sheet; a file of 40 bytes holds at most 11 sections.
  struct Case {
    std::vector<uint32_t> cells;
    uint64_t fileSize;
    bool readLimit;
    uint64_t reads;
  } const kCases[] = {
      {{70000}, 100, true, 65536 + 17},
      {{70000}, 0, false, 70001},
      {{60000}, 100, false, 60001},
      {std::vector<uint32_t>(30, 1), 40, true, 23},
  };
  for (const Case &c : kCases) {
    const FilterApi api = FakeApi(c.cells);
    Lines lines;
    SessionOptions options;
    // One cell per read ties the read count to the cell count: 60,000 cells take 60,001 reads, the
    // last for the section break. With a file size of 0 even 70,000 cells get through. The thirty
    // one-cell sections would need 60 reads but are stopped at 23.
    options.pauseEvery = 1;
    options.fileSize = c.fileSize;
    const SessionResult r = RunFake(api, options, &lines);
    EXPECT_EQ(r.readLimit, c.readLimit) << c.fileSize;
    EXPECT_EQ(r.completed, !c.readLimit) << c.fileSize;
    EXPECT_EQ(r.reads, c.reads) << c.fileSize;
  }
}

TEST(Session, StopsAfterTheCellsAskedFor) {
  const FilterApi api = FakeApi({5, 5});
  Lines lines;
  SessionOptions options;
  options.maxCells = 7;
  const SessionResult r = RunFake(api, options, &lines);
  EXPECT_TRUE(r.cellLimit);
  EXPECT_FALSE(r.completed);
  // Section 0 gives five cells and section 1 two. The first six are answered 0 and the seventh 1;
  // the section break between them has kind 3 and is not counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "{\"fn\":\"EmitBreak\",\"kind\":4,\"ret\":0}"),
            6);
  EXPECT_EQ(lines.back(), "{\"fn\":\"EmitBreak\",\"kind\":4,\"ret\":1}");
}

TEST(Session, StopsAfterTheReadInProgressOnceTheStopFlagIsSet) {
  const FilterApi api = FakeApi({5, 5});
  Lines lines;
  std::atomic<bool> stop{false};
  SessionOptions options;
  options.pauseEvery = 2;
  options.stop = &stop;
  options.onRead = [&stop](Session &) { stop = true; };
  const SessionResult r = RunFake(api, options, &lines);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.reads, 2u);  // the flag is set after the first, seen after the second
}

TEST(Session, HookRestoresASavedPosition) {
  const FilterApi api = FakeApi({3, 1});
  Lines lines;
  SavedPosition saved;
  int reads = 0;
  SessionOptions options;
  options.pauseEvery = 1;
  options.onRead = [&](Session &session) {
    // Counts on past 5 after the restore, so neither branch runs twice and the session is not sent
    // back again.
    ++reads;
    if (reads == 2) {
      saved = SavePosition(session);  // after the second cell of section 0
    } else if (reads == 5) {
      EXPECT_EQ(session.section, 1);
      EXPECT_EQ(RestorePosition(session, saved), 0);
    }
  };
  const SessionResult r = RunFake(api, options, &lines);
  EXPECT_EQ(saved.section, 0);
  EXPECT_TRUE(saved.sectionStarted);
  EXPECT_EQ(lines,
            (Lines{kType,  kQuery,  kPaused, kQuery, kPaused, kQuery, kPaused, kQuery, kNext,
                   kType,  kQuery,  kPaused,  // read 5, then back to cell 2 of section 0
                   kQuery, kPaused, kQuery,  kNext,  kType,   kQuery, kPaused, kQuery, kLast}));
  EXPECT_TRUE(r.completed);
  // Section 0, section 1, and section 1 once more after the restore. Section 0 is not set up
  // again, because the position was saved with the section already started; that is why no type
  // line directly follows read 5.
  ASSERT_EQ(r.sections.size(), 3u);
}

std::string Hex(int from, int count) {
  std::string hex;
  char buf[3];
  for (int i = from; i < from + count; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", i);
    hex += buf;
  }
  return hex;
}

TEST(Session, EveryRoutineReachesTheObserverWithItsOwnBytes) {
  const FilterApi api = FakeApi({0});
  fake.everyRoutine = true;
  Lines lines;
  const SessionResult r = RunFake(api, {}, &lines);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.userValueFaults, 0u);
  // The fields are little-endian: flags 185207048 is 0x0B0A0908, from offset 8, and the column
  // width 117835012 is 0x07060504, from offset 4. The hex parts show how much each callback took
  // of the 64 bytes: 32 for a data cell, 6 for a text cell, 48 for a column and 20 for a drawing
  // frame.
  const Lines expected = {
      kType,
      R"({"fn":"EmitDataCell","kind":770,"displayType":1284,"flags":185207048,"precision":3340,)"
      R"("alignment":3854,"attributes":4368,"hex":")" +
          Hex(0, 32) + "\"}",
      R"({"fn":"EmitTextCell","alignment":770,"attributes":1284,"count":3,"more":1,)"
      R"("text":"abc","texthex":"616263","hex":")" +
          Hex(0, 6) + "\"}",
      R"({"fn":"EmitTextMore","count":2,"more":0,"text":"xy","texthex":"7879"})",
      R"({"fn":"BeginColumns"})",
      R"({"fn":"EmitColumn","width":117835012,"name":"\u0008\u0009\u000a\u000b\u000c\u000d)"
      R"(\u000e\u000f\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a)"
      R"(\u001b\u001c\u001d\u001e\u001f !\"#$%&'()*+,-./","hex":")" +
          Hex(0, 48) + "\"}",
      R"({"fn":"EndColumns"})",
      "{\"fn\":\"SetSectionName\",\"name\":\"N\xc3\xa9\",\"texthex\":\"4ee9\"}",
      R"({"fn":"SetDateOrigin","day":2415019})",
      R"({"fn":"BeginPalette"})",
      R"({"fn":"PaletteEntry","r":1,"g":2,"b":3})",
      R"({"fn":"EndPalette"})",
      R"({"fn":"SetDrawingFrame","left":770,"top":1284,"right":1798,"bottom":2312,"hex":")" +
          Hex(0, 20) + "\"}",
      R"({"fn":"DrawOp","opcode":779,"op":"PathEnd","length":0,"args":[],"hex":""})",
      R"({"fn":"DrawOp","opcode":781,"op":"PathDraw","length":2,"args":[1027],"hex":"0304"})",
      R"({"fn":"DrawAttr","kind":263,"attr":"HatchBackground","length":2,"value":770,)"
      R"("hex":"0203"})",
      R"({"fn":"EmitBreak","kind":10,"ret":0})",
      kLast};
  EXPECT_EQ(lines, expected);
}

TEST(Session, ForeignUserValuesAreCountedAndNotHandled) {
  FilterApi api = FakeApi({2});
  // UserB now passes fake.userB + 1. The cell breaks are answered 0 without being handled, so the
  // fake does not pause and runs through both cells to the section break in one read.
  fake.wrongUser = true;
  Lines lines;
  const SessionResult r = RunFake(api, {}, &lines);
  EXPECT_TRUE(lines.empty());
  // SetSectionType, then QueryHost, two cell breaks and the section break of
  // the one read; the session saw no break, so it stops there.
  EXPECT_EQ(r.userValueFaults, 5u);
  EXPECT_TRUE(r.stalled);
  EXPECT_FALSE(r.completed);
}

}  // namespace
}  // namespace qpwhost
