// LocalSkipBytes moves over bytes exactly as that many LocalGetByte calls do:
// the same position, the same next byte and the same host operations.
#include <gtest/gtest.h>

#include <vector>

#include "input/local_file.h"
#include "memory_reader.h"

namespace {

using Reader = qpwtest::MemoryReader;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 31 % 251);
  }
  return bytes;
}

TEST(LocalSkipBytes, MovesAsByteReadsDo) {
  struct Case {
    size_t size;
    uint32_t start;  // bytes read first
    uint32_t count;
    uint32_t maxRead;  // 0: the host serves what is asked
  };
  const Case cases[] = {
      {5000, 0, 0, 0},      {5000, 10, 100, 0},  {5000, 2000, 48, 0}, {5000, 2000, 49, 0},
      {5000, 100, 4500, 0}, {5000, 4990, 30, 0}, {5000, 5000, 3, 0},  {9000, 3, 8000, 700},
      {100, 0, 70000, 0},   {0, 0, 5, 0},
  };
  for (const Case &c : cases) {
    for (uint32_t pages : {1u, kLocalPageCount}) {
      SCOPED_TRACE("size " + std::to_string(c.size) + " start " + std::to_string(c.start) +
                   " count " + std::to_string(c.count) + " pages " + std::to_string(pages));
      const std::vector<uint8_t> bytes = Pattern(c.size);
      Reader byBytes(bytes, c.maxRead, pages);
      Reader skipping(bytes, c.maxRead, pages);
      for (uint32_t i = 0; i < c.start; ++i) {
        qpw::LocalGetByte(byBytes.file);
        qpw::LocalGetByte(skipping.file);
      }
      for (uint32_t i = 0; i < c.count; ++i) {
        qpw::LocalGetByte(byBytes.file);
      }
      qpw::LocalSkipBytes(skipping.file, c.count);
      EXPECT_EQ(qpw::LocalTell(skipping.file), qpw::LocalTell(byBytes.file));
      EXPECT_EQ(skipping.host.readCalls, byBytes.host.readCalls);
      EXPECT_EQ(skipping.host.seekCalls, byBytes.host.seekCalls);
      EXPECT_EQ(skipping.host.tellCalls, byBytes.host.tellCalls);
      EXPECT_EQ(qpw::LocalGetWord(skipping.file), qpw::LocalGetWord(byBytes.file));
    }
  }
}

}  // namespace
