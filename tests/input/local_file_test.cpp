// The buffered reader over the host's file object.
#include "input/local_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A HostFile over bytes in memory that logs every operation and can be made
// to read short, fail, or claim more than it read.
struct FakeFile {
  HostFile ops{};
  std::vector<uint8_t> data;
  uint32_t pos = 0;
  uint32_t maxRead = 0xFFFFFFFFu;  // bytes handed out per read
  uint32_t claimExtra = 0;         // added to the count reported
  bool failRead = false;
  bool failSeek = false;
  bool failTell = false;
  std::vector<std::string> log;
};

FakeFile *Self(HostFile *f) {
  return reinterpret_cast<FakeFile *>(f);
}

int32_t FakeRead(HostFile *f, void *dest, uint32_t wanted, uint32_t *got) {
  FakeFile *self = Self(f);
  self->log.push_back("read " + std::to_string(wanted));
  if (self->failRead) {
    return 1;
  }
  const uint32_t avail =
      self->pos < self->data.size() ? static_cast<uint32_t>(self->data.size()) - self->pos : 0;
  const uint32_t n = std::min({wanted, avail, self->maxRead});
  if (n > 0) {
    std::memcpy(dest, self->data.data() + self->pos, n);
  }
  self->pos += n;
  *got = n + self->claimExtra;
  return 0;
}

int32_t FakeSeek(HostFile *f, uint32_t mode, int32_t offset) {
  FakeFile *self = Self(f);
  self->log.push_back("seek " + std::to_string(mode) + " " + std::to_string(offset));
  if (self->failSeek) {
    return 1;
  }
  const int64_t base = mode == 2 ? static_cast<int64_t>(self->data.size()) : 0;
  self->pos = static_cast<uint32_t>(base + offset);
  return 0;
}

int32_t FakeTell(HostFile *f, uint32_t *pos) {
  FakeFile *self = Self(f);
  self->log.push_back("tell");
  if (self->failTell) {
    return 1;
  }
  *pos = self->pos;
  return 0;
}

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>((i * 7 + i / 256) % 251);
  }
  return bytes;
}

struct Reader {
  FakeFile host;
  LocalFile *file;
  explicit Reader(std::vector<uint8_t> bytes) {
    host.ops.read = &FakeRead;
    host.ops.seek = &FakeSeek;
    host.ops.tell = &FakeTell;
    host.data = std::move(bytes);
    // The single buffer: these tests pin its host operations. The kept pages
    // are checked against it in local_pages_test.cpp.
    file = qpw::LocalFileOpen(&host.ops, 1);
  }
  ~Reader() { qpw::LocalFileClose(file); }
  Reader(const Reader &) = delete;
  Reader &operator=(const Reader &) = delete;
};

void ReadBytes(size_t n, LocalFile *file) {
  for (size_t i = 0; i < n; ++i) {
    qpw::LocalGetByte(file);
  }
}

TEST(LocalFile, ReadsAcrossBufferBoundariesWithOneHostReadPerBuffer) {
  const std::vector<uint8_t> bytes = Pattern(5000);
  Reader r(bytes);
  for (size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(qpw::LocalGetByte(r.file), bytes[i]) << "byte " << i;
    ASSERT_EQ(qpw::LocalTell(r.file), i + 1);
  }
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"tell", "read 2048", "tell", "read 2048", "tell",
                                                  "read 2048"}));
}

TEST(LocalFile, WordsAreLittleEndianAcrossTheBoundary) {
  std::vector<uint8_t> bytes = Pattern(2050);
  bytes[2047] = 0x34;
  bytes[2048] = 0x12;
  Reader r(bytes);
  ReadBytes(2047, r.file);
  EXPECT_EQ(qpw::LocalGetWord(r.file), 0x1234);
  EXPECT_EQ(qpw::LocalTell(r.file), 2049u);
}

// A seek after reading the first bytes, and where it should land.
struct SeekCase {
  size_t readFirst;
  int32_t offset;
  uint16_t mode;
  uint32_t target;
};

TEST(LocalFile, SeeksInsideTheBufferCallNoHostOperation) {
  const std::vector<uint8_t> bytes = Pattern(3000);
  const SeekCase cases[] = {
      {100, 10, qpw::kSeekSet, 10},       {100, -4, qpw::kSeekCurrent, 96},
      {100, 2047, qpw::kSeekSet, 2047},   {2100, 2048, qpw::kSeekSet, 2048},
      {2100, 3, qpw::kSeekCurrent, 2103}, {2100, 2999, 7, 2999},
  };
  for (const SeekCase &c : cases) {
    Reader r(bytes);
    ReadBytes(c.readFirst, r.file);
    const size_t calls = r.host.log.size();
    EXPECT_EQ(qpw::LocalSeek(r.file, c.offset, c.mode), 0);
    EXPECT_EQ(qpw::LocalTell(r.file), c.target);
    EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[c.target]);
    EXPECT_EQ(r.host.log.size(), calls) << "seek to " << c.target;
  }
}

TEST(LocalFile, SeeksOutsideTheBufferMoveTheHostAndRefill) {
  const std::vector<uint8_t> bytes = Pattern(6000);
  const SeekCase cases[] = {
      {10, 4000, qpw::kSeekSet, 4000},
      {2050, 100, qpw::kSeekSet, 100},
      {2049, -4, qpw::kSeekCurrent, 2045},  // back to a header read across a fill
      {0, 2048, qpw::kSeekSet, 2048},       // nothing buffered yet
  };
  for (const SeekCase &c : cases) {
    Reader r(bytes);
    ReadBytes(c.readFirst, r.file);
    r.host.log.clear();
    EXPECT_EQ(qpw::LocalSeek(r.file, c.offset, c.mode), 0);
    EXPECT_EQ(qpw::LocalTell(r.file), c.target);
    EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[c.target]);
    EXPECT_EQ(r.host.log, (std::vector<std::string>{"seek 0 " + std::to_string(c.target), "tell",
                                                    "read 2048"}));
    EXPECT_EQ(qpw::LocalTell(r.file), c.target + 1);
  }
}

TEST(LocalFile, FillSeeksTheHostWhenItHasMoved) {
  const std::vector<uint8_t> bytes = Pattern(100);
  Reader r(bytes);
  r.host.pos = 77;
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[0]);
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"tell", "seek 0 0", "read 2048"}));
}

TEST(LocalFile, FillSeeksTheHostWhenItCannotTellItsPosition) {
  const std::vector<uint8_t> bytes = Pattern(3000);
  Reader r(bytes);
  r.host.failTell = true;
  ReadBytes(2048, r.file);
  r.host.pos = 5;
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[2048]);
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"tell", "seek 0 0", "read 2048", "tell",
                                                  "seek 0 2048", "read 2048"}));
}

TEST(LocalFile, TellFollowsMixedReadsAndSeeks) {
  const std::vector<uint8_t> bytes = Pattern(4100);
  Reader r(bytes);
  qpw::LocalGetWord(r.file);
  ReadBytes(2045, r.file);
  EXPECT_EQ(qpw::LocalTell(r.file), 2047u);
  qpw::LocalGetWord(r.file);
  EXPECT_EQ(qpw::LocalTell(r.file), 2049u);
  qpw::LocalSeek(r.file, 1000, qpw::kSeekCurrent);
  EXPECT_EQ(qpw::LocalTell(r.file), 3049u);
  qpw::LocalGetWord(r.file);
  EXPECT_EQ(qpw::LocalTell(r.file), 3051u);
  qpw::LocalSeek(r.file, 5, qpw::kSeekSet);
  EXPECT_EQ(qpw::LocalTell(r.file), 5u);
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[5]);
}

TEST(LocalFile, EndOfFileReadsAs65535) {
  Reader r({0x11, 0x22, 0x33});
  EXPECT_EQ(qpw::LocalGetWord(r.file), 0x2211);
  EXPECT_EQ(qpw::LocalGetWord(r.file), 0x33 + 0xFF00);  // second byte past the end
  EXPECT_EQ(qpw::LocalGetWord(r.file), kEndOfFile);
  // Far more reads than a 16-bit count of bytes left could take.
  for (int i = 0; i < 70000; ++i) {
    ASSERT_EQ(qpw::LocalGetByte(r.file), kEndOfFile) << "read " << i;
  }
  EXPECT_EQ(qpw::LocalSeek(r.file, 1, qpw::kSeekSet), 0);
  EXPECT_EQ(qpw::LocalGetByte(r.file), 0x22);
}

TEST(LocalFile, EmptyFileReadsAs65535) {
  Reader r({});
  EXPECT_EQ(qpw::LocalGetByte(r.file), kEndOfFile);
  EXPECT_EQ(qpw::LocalGetWord(r.file), kEndOfFile);
}

TEST(LocalFile, ShortHostReadsStillDeliverEveryByte) {
  const std::vector<uint8_t> bytes = Pattern(1000);
  Reader r(bytes);
  r.host.maxRead = 300;
  for (size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(qpw::LocalGetByte(r.file), bytes[i]) << "byte " << i;
  }
  EXPECT_EQ(qpw::LocalTell(r.file), 1000u);
  EXPECT_EQ(qpw::LocalGetByte(r.file), kEndOfFile);
  EXPECT_EQ(std::count(r.host.log.begin(), r.host.log.end(), "read 2048"), 5);
}

TEST(LocalFile, FailedHostReadIsTheEndOfTheFile) {
  Reader r(Pattern(100));
  r.host.failRead = true;
  EXPECT_EQ(qpw::LocalGetByte(r.file), kEndOfFile);
  EXPECT_EQ(qpw::LocalGetWord(r.file), kEndOfFile);
  r.host.failRead = false;
  EXPECT_EQ(qpw::LocalSeek(r.file, 0, qpw::kSeekSet), 0);
  EXPECT_EQ(qpw::LocalGetByte(r.file), Pattern(100)[0]);
}

TEST(LocalFile, HostClaimingMoreThanAskedIsCappedAtTheBuffer) {
  const std::vector<uint8_t> bytes = Pattern(3000);
  Reader r(bytes);
  r.host.claimExtra = 5000;
  ReadBytes(2048, r.file);
  EXPECT_EQ(qpw::LocalTell(r.file), 2048u);
  EXPECT_EQ(r.file->bytesHeld, 2048u);
}

TEST(LocalFile, SeekFromTheEndGivesTheLength) {
  Reader r(Pattern(4321));
  ReadBytes(10, r.file);
  EXPECT_EQ(qpw::LocalSeek(r.file, 0, qpw::kSeekEnd), 0);
  EXPECT_EQ(qpw::LocalTell(r.file), 4321u);
  EXPECT_EQ(qpw::LocalGetByte(r.file), kEndOfFile);
  EXPECT_EQ(qpw::LocalSeek(r.file, -21, qpw::kSeekEnd), 0);
  EXPECT_EQ(qpw::LocalTell(r.file), 4300u);
  EXPECT_EQ(qpw::LocalGetByte(r.file), Pattern(4321)[4300]);
}

TEST(LocalFile, FailedSeekReportsButTakesThePosition) {
  const std::vector<uint8_t> bytes = Pattern(5000);
  Reader r(bytes);
  r.host.failSeek = true;
  EXPECT_EQ(qpw::LocalSeek(r.file, 0, qpw::kSeekEnd), -1);
  EXPECT_EQ(qpw::LocalSeek(r.file, 3000, qpw::kSeekSet), -1);
  EXPECT_EQ(qpw::LocalTell(r.file), 3000u);
  r.host.failSeek = false;
  EXPECT_EQ(qpw::LocalGetByte(r.file), bytes[3000]);
}

}  // namespace
