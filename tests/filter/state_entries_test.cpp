// The state block entry points: routine installation, user values and the
// copies of SaveData and SectionData.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/filter_state.h"
#include "qpwfilter.h"

namespace {

// Drives the state block's entry points on freshly allocated blocks and inspects the block
// directly, through its fields or as raw bytes. RoutineA and RoutineB do nothing; they serve as
// distinct addresses to look for in the routine table. Several tests rely on a new block being
// zero-filled, which the first test checks.
void RoutineA() {}
void RoutineB() {}

// Ties a state block to a scope, so it is released even when an ASSERT leaves the test early.
// Don't copy a Block: both copies would free the same pointer.
struct Block {
  FilterState *st = PxAllocProc();
  ~Block() { PxFreeProc(st); }
};

// Returns the 1-based slot, or -1 if the routine is absent. It scans the whole table instead of
// stopping at the first match, so that a routine stored twice is reported.
int SlotOf(const FilterState *st, SoRoutine routine) {
  int found = -1;
  for (int i = 0; i < QPW_ROUTINE_SLOTS; ++i) {
    if (st->soRtnTable[i] == routine) {
      EXPECT_EQ(found, -1) << "routine in two slots";
      found = i + 1;
    }
  }
  return found;
}

TEST(StateEntries, AllocatedBlockIsZeroFilled) {
  Block b;
  ASSERT_NE(b.st, nullptr);
  const auto *bytes = reinterpret_cast<const uint8_t *>(b.st);
  for (size_t i = 0; i < sizeof(FilterState); ++i) {
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
}

TEST(StateEntries, RoutineIdsFillTheirSlots) {
  struct Case {
    int32_t id;
    int slot;  // 1-based
  };
  // Ids match their slots except for a rotation of three: 14 goes to slot 16, 15 to 14 and 16 to
  // 15.
  const Case cases[] = {{1, 1}, {13, 13}, {14, 16}, {15, 14}, {16, 15}, {17, 17}, {64, 64}};
  for (const Case &c : cases) {
    Block b;
    PxSetSoRtn(c.id, &RoutineA, b.st);
    EXPECT_EQ(SlotOf(b.st, &RoutineA), c.slot) << "id " << c.id;
  }
}

TEST(StateEntries, IdsOutsideTheTableChangeNothing) {
  for (int32_t id : {0, 65, -1}) {
    Block b;
    std::vector<uint8_t> before(sizeof(FilterState));
    std::memcpy(before.data(), b.st, before.size());
    PxSetSoRtn(id, &RoutineA, b.st);
    EXPECT_EQ(std::memcmp(before.data(), b.st, before.size()), 0) << "id " << id;
  }
}

TEST(StateEntries, NullRoutineEmptiesTheSlot) {
  Block b;
  PxSetSoRtn(SO_EMIT_DATA_CELL, &RoutineA, b.st);
  PxSetSoRtn(SO_EMIT_DATA_CELL, nullptr, b.st);
  EXPECT_EQ(b.st->soRtnTable[15], nullptr);
}

TEST(StateEntries, LocalUpEmptiesEverySlotAndKeepsUserValues) {
  Block b;
  for (int32_t id = 1; id <= QPW_ROUTINE_SLOTS; ++id) {
    PxSetSoRtn(id, id % 2 != 0 ? &RoutineA : &RoutineB, b.st);
  }
  PxSetUser(0xA1B2C3D4u, 0x01020304u, b.st);
  HostFile host{};
  LocalFile *file = nullptr;
  PxLocalUp(&host, &file, b.st);
  ASSERT_NE(file, nullptr);
  for (SoRoutine slot : b.st->soRtnTable) {
    EXPECT_EQ(slot, nullptr);
  }
  EXPECT_EQ(b.st->userA, 0xA1B2C3D4u);
  EXPECT_EQ(b.st->userB, 0x01020304u);
  HostFile *back = nullptr;
  PxLocalDown(file, &back, b.st);
  EXPECT_EQ(back, &host);
}

TEST(StateEntries, SaveAndSectionDataCopyWhole) {
  struct Case {
    void (*getter)(void *, FilterState *);
    void (*setter)(const void *, FilterState *);
    size_t offset;
    size_t size;
  };
  const Case cases[] = {
      {&PxGetData, &PxSetData, 0, QPW_SAVE_DATA_SIZE},
      {&PxGetSectionData, &PxSetSectionData, QPW_SECTION_DATA_OFFSET, QPW_SECTION_DATA_SIZE}};
  for (const Case &c : cases) {
    Block b;
    auto *bytes = reinterpret_cast<uint8_t *>(b.st);
    std::vector<uint8_t> pattern(c.size + 2);
    for (size_t i = 0; i < pattern.size(); ++i) {
      pattern[i] = static_cast<uint8_t>(i * 37 + 1);
    }
    // The group must land at its offset, and its neighbouring bytes must keep the zeros of the new
    // block.
    c.setter(pattern.data(), b.st);
    EXPECT_EQ(std::memcmp(bytes + c.offset, pattern.data(), c.size), 0);
    if (c.offset > 0) {
      EXPECT_EQ(bytes[c.offset - 1], 0) << "wrote before the group";
    }
    EXPECT_EQ(bytes[c.offset + c.size], 0) << "wrote past the group";

    // The 0xEE filler shows whether the getter writes past the group's size.
    std::vector<uint8_t> out(c.size + 2, 0xEE);
    c.getter(out.data(), b.st);
    EXPECT_EQ(std::memcmp(out.data(), pattern.data(), c.size), 0);
    EXPECT_EQ(out[c.size], 0xEE);

    // What the getter delivered must restore the same group in a second block.
    Block other;
    c.setter(out.data(), other.st);
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t *>(other.st) + c.offset, pattern.data(), c.size),
              0);
  }
}

int routineCalls = 0;
void CountingRoutine() {
  ++routineCalls;
}

TEST(StateEntries, DoNothingEntriesLeaveTheBlockAndTheRoutinesAlone) {
  Block b;
  for (int id = 1; id <= QPW_ROUTINE_SLOTS; ++id) {
    PxSetSoRtn(id, &CountingRoutine, b.st);
  }
  std::vector<uint8_t> before(sizeof(FilterState));
  std::memcpy(before.data(), b.st, before.size());
  // The counter is global, so it starts from 0 here before the two calls that must not run an
  // installed routine.
  routineCalls = 0;
  PxStreamReadRecord();
  PxDoSpecial();
  EXPECT_EQ(routineCalls, 0);
  EXPECT_EQ(std::memcmp(before.data(), b.st, before.size()), 0);
}

}  // namespace
