// The pages the reader keeps: every read, tell and seek gives what the single
// buffer gives, and only the host operations fall.
#include "input/local_pages.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "input/local_file.h"
#include "memory_reader.h"

namespace {

using Reader = qpwtest::MemoryReader;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>((i * 13 + i / 2048 * 7) % 253);
  }
  return bytes;
}

TEST(LocalPages, RandomReadsAndSeeksMatchTheSingleBuffer) {
  struct Case {
    size_t size;
    uint32_t maxRead;  // bytes the host serves per read at most (0: as asked)
    uint32_t pageLimit;
  };
  const Case cases[] = {
      {0, 0, kLocalPageCount},
      {3, 0, kLocalPageCount},
      {2048, 0, 2},
      {5000, 0, 3},
      {70000, 0, 2},
      {70000, 0, 5},
      {70000, 300, 4},
      {70000, 2047, kLocalPageCount},
      {300000, 0, kLocalPageCount},
      {300000, 1000, 17},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " maxRead " + std::to_string(c.maxRead) +
                 " pages " + std::to_string(c.pageLimit));
    const std::vector<uint8_t> bytes = Pattern(c.size);
    Reader single(bytes, c.maxRead, 1);
    Reader paged(bytes, c.maxRead, c.pageLimit);
    std::mt19937 rng(static_cast<uint32_t>(c.size + c.pageLimit));
    const auto span = static_cast<uint32_t>(c.size + 64);
    for (int op = 0; op < 20000; ++op) {
      const auto draw = static_cast<uint32_t>(rng());
      switch (draw % 8) {
        case 0: {  // absolute, anywhere in (or just past) the file
          const auto target = static_cast<int32_t>(rng() % span);
          ASSERT_EQ(qpw::LocalSeek(single.file, target, qpw::kSeekSet),
                    qpw::LocalSeek(paged.file, target, qpw::kSeekSet));
          break;
        }
        case 1: {  // relative, mostly short steps back and forth
          const int32_t step = static_cast<int32_t>(rng() % 6000) - 3000;
          const int32_t offset =
              static_cast<int32_t>(qpw::LocalTell(single.file)) + step < 0 ? 0 : step;
          ASSERT_EQ(qpw::LocalSeek(single.file, offset, qpw::kSeekCurrent),
                    qpw::LocalSeek(paged.file, offset, qpw::kSeekCurrent));
          break;
        }
        case 2: {  // from the end
          const int32_t back = -static_cast<int32_t>(rng() % (c.size + 1));
          ASSERT_EQ(qpw::LocalSeek(single.file, back, qpw::kSeekEnd),
                    qpw::LocalSeek(paged.file, back, qpw::kSeekEnd));
          break;
        }
        case 3:
          ASSERT_EQ(qpw::LocalGetWord(single.file), qpw::LocalGetWord(paged.file));
          break;
        default:  // a run of bytes, some across a buffer's end
          for (auto n = static_cast<uint32_t>(rng() % 40); n > 0; --n) {
            ASSERT_EQ(qpw::LocalGetByte(single.file), qpw::LocalGetByte(paged.file)) << "op " << op;
          }
          break;
      }
      ASSERT_EQ(qpw::LocalTell(single.file), qpw::LocalTell(paged.file)) << "op " << op;
    }
    EXPECT_LE(paged.host.readCalls, single.host.readCalls);
  }
}

// Reading 256 regions of 8 KiB round by round, 16 bytes of each per round, as
// the cell cursor reads the columns of a wide sheet.
TEST(LocalPages, InterleavedRegionsCostOneHostReadPerPage) {
  constexpr uint32_t kRegions = 256;
  constexpr uint32_t kRegionSize = 8192;
  constexpr uint32_t kStep = 16;
  const std::vector<uint8_t> bytes = Pattern(kRegions * kRegionSize);
  Reader single(bytes, 0, 1);
  Reader paged(bytes, 0, kLocalPageCount);
  for (uint32_t offset = 0; offset < kRegionSize; offset += kStep) {
    for (uint32_t region = 0; region < kRegions; ++region) {
      const uint32_t pos = region * kRegionSize + offset;
      for (Reader *r : {&single, &paged}) {
        qpw::LocalSeek(r->file, static_cast<int32_t>(pos), qpw::kSeekSet);
        for (uint32_t i = 0; i < kStep; ++i) {
          ASSERT_EQ(qpw::LocalGetByte(r->file), bytes[pos + i]);
        }
      }
    }
  }
  EXPECT_EQ(single.host.readCalls, kRegions * kRegionSize / kStep);
  EXPECT_EQ(paged.host.readCalls, kRegions * kRegionSize / kLocalBufferSize);
  EXPECT_EQ(paged.host.bytesServed, bytes.size());
}

// With every page holding bytes, a fill gives up a page not served since the
// clock's hand last passed it, and a seek back into a given-up page costs a
// host read again.
TEST(LocalPages, AFillGivesUpAPageNotServedLately) {
  const std::vector<uint8_t> bytes = Pattern(5 * kLocalBufferSize);
  Reader r(bytes, 0, 3);
  auto readAt = [&](uint32_t page) {
    const uint32_t pos = page * kLocalBufferSize + 5;
    qpw::LocalSeek(r.file, static_cast<int32_t>(pos), qpw::kSeekSet);
    EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[pos]);
    return r.host.readCalls;
  };
  EXPECT_EQ(readAt(0), 1u);
  EXPECT_EQ(readAt(1), 2u);
  EXPECT_EQ(readAt(2), 3u);
  EXPECT_EQ(readAt(3), 4u);  // every page served: the hand goes round once, gives up page 0
  EXPECT_EQ(readAt(1), 4u);
  EXPECT_EQ(readAt(4), 5u);  // page 1 was served since: page 2 is given up
  EXPECT_EQ(readAt(1), 5u);
  EXPECT_EQ(readAt(3), 5u);
  EXPECT_EQ(readAt(4), 5u);
  EXPECT_EQ(readAt(2), 6u);
  EXPECT_EQ(readAt(0), 7u);
}

// A skip that ends a little past a whole buffer fills the page that follows
// it, from where the buffer ends, so that a seek back into the bytes skipped
// finds them kept.
TEST(LocalPages, ASkipPastTheBufferFillsThePageThatFollowsIt) {
  const std::vector<uint8_t> bytes = Pattern(5 * kLocalBufferSize);
  Reader r(bytes, 0, kLocalPageCount);
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[0]);
  EXPECT_EQ(qpw::LocalSeek(r.file, 2049, qpw::kSeekCurrent), 0);
  EXPECT_EQ(qpw::LocalTell(r.file), 2050u);
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[2050]);
  EXPECT_EQ(qpw::LocalSeek(r.file, 2048, qpw::kSeekSet), 0);
  EXPECT_EQ(qpw::LocalGetWord(r.file), bytes[2048] | bytes[2049] << 8);
  EXPECT_EQ(r.host.readCalls, 2u);
  EXPECT_EQ(r.host.seekCalls, 0u);
  // Farther than a buffer past the end, the fill starts at the target.
  EXPECT_EQ(qpw::LocalSeek(r.file, 4 * kLocalBufferSize + 5, qpw::kSeekSet), 0);
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[4 * kLocalBufferSize + 5]);
  EXPECT_EQ(r.host.readCalls, 3u);
  EXPECT_EQ(r.host.seekCalls, 1u);
}

}  // namespace
