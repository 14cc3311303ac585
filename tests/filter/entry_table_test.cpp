// The entry table and the information items.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "qpwfilter.h"

namespace {

// Brings functions of different signatures to one pointer type so that their addresses can be
// compared; the tests never call through the result.
template <typename Fn>
PxEntry Entry(Fn fn) {
  return reinterpret_cast<PxEntry>(fn);
}

// The order is what is tested: index i here is position i + 1 of the table.
const std::array<PxEntry, 19> &ExpectedEntries() {
  static const std::array<PxEntry, 19> entries = {
      Entry(&PxStreamOpen),     Entry(&PxStreamSection),  Entry(&PxStreamRead),
      Entry(&PxStreamTell),     Entry(&PxStreamSeek),     Entry(&PxGetInfo),
      Entry(&PxGetData),        Entry(&PxSetData),        Entry(&PxLocalUp),
      Entry(&PxLocalDown),      Entry(&PxAllocProc),      Entry(&PxFreeProc),
      Entry(&PxSetUser),        Entry(&PxSetSoRtn),       Entry(&PxStreamClose),
      Entry(&PxGetSectionData), Entry(&PxSetSectionData), Entry(&PxStreamReadRecord),
      Entry(&PxDoSpecial)};
  return entries;
}

// Its address fills the table beforehand, so a slot that still holds it was not written.
void Sentinel() {}

TEST(EntryTable, CountDecidesWhetherTheLastPositionIsWritten) {
  struct Case {
    uint32_t count;
    bool writesPosition19;
  };
  // A count of 18 must leave the last position alone and 19 must fill it. With 40, more than the
  // 21 slots here, the writing must still stop after 19, which the two spare slots show.
  for (const Case &c : {Case{18, false}, Case{19, true}, Case{40, true}}) {
    std::vector<PxEntry> table(21, &Sentinel);
    PxGetRtns(table.data(), c.count);
    for (size_t i = 0; i < 18; ++i) {
      EXPECT_EQ(table[i], ExpectedEntries()[i]) << "position " << i + 1;
    }
    EXPECT_EQ(table[18], c.writesPosition19 ? ExpectedEntries()[18] : Entry(&Sentinel));
    EXPECT_EQ(table[19], Entry(&Sentinel));
    EXPECT_EQ(table[20], Entry(&Sentinel));
  }
}

TEST(EntryTable, InformationItemsWriteExactBytes) {
  struct Case {
    uint32_t item;
    std::vector<uint8_t> bytes;
  };
  // The results are spelled out as bytes, not integers, so that byte order, the differing lengths
  // and the closing zero of the texts are all checked.
  const Case cases[] = {
      {1, {28, 0}},
      {2, {0xB8, 0x28}},
      {3, {63, 0}},
      {4, {0x90, 0x01}},
      {5, {0x9A, 0x01}},
      {6, {2, 0}},
      {7, {0x8C, 0x05, 0x95, 0x05}},
      {8, {'J', 'u', 'n', ' ', '2', '2', ' ', '1', '9', '9', '5', 0}},
      {9, {'0', '9', ':', '0', '2', ':', '2', '3', 0}},
      {10, {0, 0}},
      {11, {0x30, 0x0B}},
      {12, {0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case &c : cases) {
    std::array<uint8_t, 32> buffer;
    // The filler makes a write beyond the item's own length visible; the longest item has 12
    // bytes, so at least 20 are left to check.
    buffer.fill(0xEE);
    EXPECT_EQ(PxGetInfo(buffer.data(), c.item), 1) << "item " << c.item;
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + c.bytes.size()), c.bytes)
        << "item " << c.item;
    for (size_t i = c.bytes.size(); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], 0xEE) << "item " << c.item << " wrote byte " << i;
    }
  }
}

TEST(EntryTable, UnknownInformationItemsWriteNothing) {
  // 0 and 13 are the neighbours of the known items 1 to 12, and 65535 is the largest 16-bit value.
  for (uint32_t item : {0u, 13u, 65535u}) {
    std::array<uint8_t, 16> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(PxGetInfo(buffer.data(), item), 0);
    for (uint8_t b : buffer) {
      EXPECT_EQ(b, 0xEE);
    }
  }
}

}  // namespace
