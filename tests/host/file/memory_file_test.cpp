/*
 * Checks a HostFile that serves bytes held in memory, through the same read, seek and tell calls a
 * file on disk would get. The calls go through the host member, while the tests look at the
 * MemoryFile around it for the position and the counts of calls and bytes. Its knobs shorten reads
 * or make operations fail, so that callers can be tried against a bad file without one.
 */
#include "host/file/memory_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace qpwhost {
namespace {

// Each byte is its offset modulo 256, so the first byte of a read tells where it began: offset 5
// gives 5, offset 2048 gives 0.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    bytes[i] = static_cast<uint8_t>(i);
  }
  return bytes;
}

TEST(MemoryFile, ReadsSeeksAndTells) {
  const std::vector<uint8_t> data = Counting(3000);
  MemoryFile file = MakeMemoryFile(data.data(), data.size());
  HostFile *host = &file.host;
  uint8_t buf[2048];
  uint32_t got = 0;
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 2048u);
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 952u);
  EXPECT_EQ(buf[0], static_cast<uint8_t>(2048));
  // A read at the end succeeds with 0 bytes; it is not an error.
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 0u);

  uint32_t pos = 1;
  EXPECT_EQ(host->seek(host, 2, 0), 0);
  EXPECT_EQ(host->tell(host, &pos), 0);
  EXPECT_EQ(pos, 3000u);
  EXPECT_EQ(host->seek(host, 2, -10), 0);
  EXPECT_EQ(host->tell(host, &pos), 0);
  EXPECT_EQ(pos, 2990u);
  EXPECT_EQ(host->seek(host, 0, 5), 0);
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  EXPECT_EQ(buf[0], 5);
  // 3000 - 3001 is one byte before the start, and 7 below is no known origin. Both seeks are
  // refused.
  EXPECT_NE(host->seek(host, 2, -3001), 0);
  EXPECT_NE(host->seek(host, 7, 0), 0);

  // Calls count whatever their outcome: the four reads include the one that got nothing, the five
  // seeks the two refused. Only bytes handed over count as served.
  EXPECT_EQ(file.readCalls, 4u);
  EXPECT_EQ(file.seekCalls, 5u);
  EXPECT_EQ(file.tellCalls, 2u);
  EXPECT_EQ(file.bytesServed, 3000u + 2048u);
  ResetCounters(&file);
  EXPECT_EQ(file.readCalls + file.seekCalls + file.tellCalls, 0u);
  EXPECT_EQ(file.bytesServed, 0u);
}

TEST(MemoryFile, SeekPastTheEndReadsNothing) {
  const std::vector<uint8_t> data = Counting(10);
  MemoryFile file = MakeMemoryFile(data.data(), data.size());
  uint8_t buf[2048];
  // Starts at 9 so that the 0 expected below must have been written by the read.
  uint32_t got = 9;
  EXPECT_EQ(file.host.seek(&file.host, 0, 100), 0);
  EXPECT_EQ(file.host.read(&file.host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 0u);
}

TEST(MemoryFile, KnobsShortenAndFailOperations) {
  const std::vector<uint8_t> data = Counting(100);
  MemoryFile file = MakeMemoryFile(data.data(), data.size());
  file.maxReadBytes = 7;
  // Two reads of 7 bytes go through and the third fails with nothing read, which leaves 14 bytes
  // served and the position at 14.
  file.failReadsAfter = 2;
  uint8_t buf[2048];
  uint32_t got = 0;
  EXPECT_EQ(file.host.read(&file.host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 7u);
  EXPECT_EQ(file.host.read(&file.host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 7u);
  EXPECT_EQ(buf[0], 7);
  EXPECT_NE(file.host.read(&file.host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file.bytesServed, 14u);

  file.failSeeks = true;
  file.failTells = true;
  uint32_t pos = 77;
  EXPECT_NE(file.host.seek(&file.host, 0, 0), 0);
  // A failed seek does not move the file and a failed tell leaves the caller's variable alone, yet
  // each is counted.
  EXPECT_EQ(file.pos, 14u);
  EXPECT_NE(file.host.tell(&file.host, &pos), 0);
  EXPECT_EQ(pos, 77u);
  EXPECT_EQ(file.seekCalls, 1u);
  EXPECT_EQ(file.tellCalls, 1u);
}

}  // namespace
}  // namespace qpwhost
