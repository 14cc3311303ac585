/*
 * Classifies a file by its first bytes and then, at full depth, by stepping from record header to
 * record header up to the end-of-file record or the point where the file is cut. The path entry
 * point rules out what is no regular file, opens the rest and passes the descriptor on; the
 * descriptor and in-memory entry points wrap their source in Bytes and share Classify. Bytes gives
 * 0 for what it could not read and keeps the first read error, which the descriptor entry point
 * consults after the walk.
 */
#include "host/classify/file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qpwhost {

namespace {

constexpr uint8_t kCompoundMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint8_t kFileHeader[4] = {0, 0, 2, 0};  // type 0, length 2
constexpr uint16_t kVersionQpw = 0x1001;
constexpr uint16_t kVersionQpw6 = 0x1002;
constexpr uint16_t kEndOfFileRecord = 1;
constexpr uint16_t kGraphEndRecord = 799;
constexpr uint16_t kAfterLongRecord = 802;
constexpr uint16_t kFixedRecord = 833;
constexpr uint16_t kFixedRecordLength = 75;
constexpr uint16_t kLongRecord = 907;
constexpr uint64_t kLongStride = 65536;

// The bytes of a file, read through a window so that a file is never held
// whole: `b[pos]` for pos < size().
class Bytes {
 public:
  Bytes(const std::vector<uint8_t> *all)
      : size_(all->size()), held_(all->size()), data_(all->data()) {}
  Bytes(int fd, uint64_t size) : fd_(fd), size_(size) {}

  uint64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::string &error() const { return error_; }

  uint8_t operator[](uint64_t pos) {
    // A position before the window wraps to a huge unsigned offset, so this one test catches both
    // sides. What is still missing after the refill reads as 0.
    if (pos - start_ >= held_) {
      Fill(pos);
    }
    return pos - start_ < held_ ? data_[pos - start_] : 0;
  }

  // The n bytes at pos where the window holds them all, else nullptr.
  const uint8_t *Held(uint64_t pos, size_t n) const {
    // A pos before start_ wraps to a huge offset and fails the first test; with start_ 100 and pos
    // 98, a plain at + 4 would wrap to 2 and seem to fit. The pointer holds only until the next
    // refill.
    const uint64_t at = pos - start_;
    return at <= held_ && held_ - at >= n ? data_ + at : nullptr;
  }

 private:
  void Fill(uint64_t pos) {
    if (fd_ < 0) {
      return;  // bytes in memory: nothing past them
    }
    // The window begins at the asked position, which suits a walk that moves forward. pread may
    // return less than asked, so the loop goes on until the window is full, the file ends or a
    // read fails.
    start_ = pos;
    held_ = 0;
    data_ = window_;
    while (held_ < sizeof window_) {
      ssize_t n =
          pread(fd_, window_ + held_, sizeof window_ - held_, static_cast<off_t>(pos + held_));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0 && error_.empty()) {
        error_ = std::string("cannot be read: ") + strerror(errno);
      }
      if (n <= 0) {
        break;
      }
      held_ += static_cast<size_t>(n);
    }
  }

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t start_ = 0;  // file position of data_[0]
  size_t held_ = 0;
  const uint8_t *data_ = nullptr;
  uint8_t window_[65536];
  std::string error_;
};

uint16_t WordAt(Bytes &b, uint64_t pos) {
  if (const uint8_t *p = b.Held(pos, 2)) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  // The word straddles the window's edge or lies outside it. Taking the low byte first lets any
  // refill move forward.
  const uint8_t low = b[pos];
  return static_cast<uint16_t>(low | (b[pos + 1] << 8));
}

// Whether a record of this type is stepped over by its length alone.
bool PlainRecord(uint16_t type) {
  return type != kEndOfFileRecord && type != kFixedRecord && type != kGraphEndRecord &&
         type != kLongRecord;
}

FileCheck Problem(FileProblem problem, std::string cause) {
  FileCheck c;
  c.problem = problem;
  c.cause = std::move(cause);
  return c;
}

std::string Hex4(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04x", v);
  return buf;
}

FileCheck Truncated(uint16_t version, uint64_t recordPos, uint16_t type, uint64_t size) {
  FileCheck c = Problem(FileProblem::kTruncated,
                        "truncated notebook: the record of type " + std::to_string(type) +
                            " at byte " + std::to_string(recordPos) +
                            " runs past the end of the file (" + std::to_string(size) + " bytes)");
  c.version = version;
  c.endByte = recordPos;
  c.endCause = "a record of type " + std::to_string(type) + " runs past the end of the file (" +
               std::to_string(size) + " bytes)";
  return c;
}

// The end of a graph-end record as the pre-scan finds it: the bytes 0x24 0x03
// (the header of a record of type 804) followed by a length of 0, 16 or 32,
// then that many bytes. 0 when the file ends first.
uint64_t EndOfGraphEnd(Bytes &b, uint64_t pos) {
  while (pos < b.size()) {
    if (b[pos++] != 0x24 || pos >= b.size()) {
      continue;
    }
    if (b[pos++] != 0x03) {
      continue;
    }
    if (pos + 2 > b.size()) {
      return 0;
    }
    uint16_t length = WordAt(b, pos);
    pos += 2;
    // With 24 03 10 00 the length is 16 and the record ends 16 bytes past the length word; with
    // any other length the search goes on after that word. The end may lie past the file, which
    // the caller tests.
    if (length % 16 == 0 && length <= 32) {
      return pos + length;
    }
  }
  return 0;
}

// The record after a long record: its length field is the body length modulo
// 65536, and a record of type 802 always follows. 0 when none is found.
uint64_t EndOfLongRecord(Bytes &b, uint64_t bodyEnd) {
  // A body of 70000 bytes stores 70000 - 65536 = 4464, so the first look is 4464 bytes into the
  // body and the second, one stride on, at its true end. The position returned is the start of the
  // 802 record, which the walk then steps over as a plain one.
  for (uint64_t p = bodyEnd; p + 2 <= b.size(); p += kLongStride) {
    if (WordAt(b, p) == kAfterLongRecord) {
      return p;
    }
  }
  return 0;
}

FileCheck Classify(Bytes &b, CheckDepth depth) {
  if (b.empty()) {
    return Problem(FileProblem::kEmpty, "the file is empty");
  }
  auto startsWith = [&b](const uint8_t *magic, size_t n) {
    // A file shorter than the magic matches if the bytes it has agree, so 00 00 02 alone counts as
    // a notebook cut short. The compound test asks for the full size first, so D0 CF alone is no
    // container.
    for (size_t i = 0; i < n && i < b.size(); ++i) {
      if (b[i] != magic[i]) {
        return false;
      }
    }
    return true;
  };
  if (b.size() >= sizeof kCompoundMagic && startsWith(kCompoundMagic, sizeof kCompoundMagic)) {
    return Problem(FileProblem::kCompound,
                   "a compound-document container (the form later versions of the program "
                   "save notebooks in), not a record-stream notebook");
  }
  if (!startsWith(kFileHeader, sizeof kFileHeader)) {
    return Problem(FileProblem::kNotNotebook,
                   "not a notebook: it does not begin with a file-header record");
  }
  // The version word takes bytes 4 and 5. The version stays 0 here, by which Readable turns such a
  // file down.
  if (b.size() < sizeof kFileHeader + 2) {
    return Problem(FileProblem::kTruncated,
                   "truncated notebook: the file ends inside its file-header record (" +
                       std::to_string(b.size()) + " bytes)");
  }
  FileCheck check;
  check.version = WordAt(b, 4);
  if (check.version != kVersionQpw && check.version != kVersionQpw6) {
    check.problem = FileProblem::kVersion;
    check.cause = "version word " + Hex4(check.version) +
                  ": a notebook of a later or another version; only 0x1001 and 0x1002 "
                  "notebooks can be read";
    return check;
  }
  if (depth == CheckDepth::kHead) {
    return check;
  }
  // Every step moves on by at least a record header, so the walk ends.
  uint64_t pos = 6;
  while (true) {
    // Most records are plain and stand wholly in the window: stepped over
    // from it at once.
    if (const uint8_t *h = b.Held(pos, 4)) {
      const uint16_t type = static_cast<uint16_t>(h[0] | (h[1] << 8));
      // A record of length 10 at byte 6 puts the next at 6 + 4 + 10 = 20. One that ends past
      // size() is left to the checks below; the window can hold bytes beyond size() when the size
      // was capped.
      const uint64_t next = pos + 4 + static_cast<uint16_t>(h[2] | (h[3] << 8));
      if (PlainRecord(type) && next <= b.size()) {
        pos = next;
        continue;
      }
    }
    if (pos == b.size()) {
      check.problem = FileProblem::kTruncated;
      check.cause = "truncated notebook: it ends after " + std::to_string(pos) +
                    " bytes without its end-of-file record";
      check.endByte = pos;
      check.endCause = "the end-of-file record is missing";
      return check;
    }
    if (pos + 4 > b.size()) {
      return Truncated(check.version, pos, pos + 2 <= b.size() ? WordAt(b, pos) : 0, b.size());
    }
    uint16_t type = WordAt(b, pos);
    uint64_t body = pos + 4;
    uint64_t next = body + WordAt(b, pos + 2);
    if (type == kEndOfFileRecord) {
      return check;
    }
    // The length field counts for nothing in types 833 and 799: the one has a fixed body, the
    // other is searched for its end. For type 907 it only says where the search starts.
    if (type == kFixedRecord) {
      next = body + kFixedRecordLength;
    } else if (type == kGraphEndRecord) {
      next = EndOfGraphEnd(b, body);
    } else if (type == kLongRecord && next <= b.size()) {
      next = EndOfLongRecord(b, next);
    }
    // 0 means that a search failed; it cannot be a real position, as the walk starts at byte 6.
    if (next == 0 || next > b.size()) {
      return Truncated(check.version, pos, type, b.size());
    }
    pos = next;
  }
}

}  // namespace

FileCheck CheckNotebookBytes(const std::vector<uint8_t> &bytes, CheckDepth depth) {
  Bytes b(&bytes);
  return Classify(b, depth);
}

FileCheck CheckReadableFile(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return Problem(FileProblem::kMissing, "no such file");
    }
    return Problem(FileProblem::kCannotOpen, std::string("cannot be opened: ") + strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) {
    return Problem(FileProblem::kDirectory, "is a directory, not a notebook file");
  }
  if (!S_ISREG(st.st_mode)) {
    return Problem(FileProblem::kNotRegular, "not a regular file (the reader seeks in it)");
  }
  return {};
}

FileCheck CheckNotebookFile(const std::string &path, CheckDepth depth) {
  // This comes before open because opening a named pipe for reading would block until a writer
  // appears.
  if (FileCheck c = CheckReadableFile(path); c.problem != FileProblem::kNone) {
    return c;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return Problem(FileProblem::kCannotOpen, std::string("cannot be opened: ") + strerror(errno));
  }
  FileCheck check = CheckNotebookFd(fd, depth);
  close(fd);
  return check;
}

FileCheck CheckNotebookFd(int fd, CheckDepth depth) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    return Problem(FileProblem::kCannotRead, std::string("cannot be read: ") + strerror(errno));
  }
  // Tested on the descriptor too, since the path may have been replaced between stat and open.
  if (!S_ISREG(st.st_mode)) {
    return Problem(FileProblem::kNotRegular, "not a regular file (the reader seeks in it)");
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  auto b = std::make_unique<Bytes>(fd, std::min(size, kMaxNotebookBytes));
  FileCheck check = Classify(*b, depth);
  // Unread bytes were seen as 0, so the verdict is dropped after a failed read, its version
  // included.
  if (!b->error().empty()) {
    return Problem(FileProblem::kCannotRead, b->error());
  }
  // A larger file whose end-of-file record comes before the cap keeps its verdict. Otherwise only
  // the wording changes; version and endByte stay as Classify set them.
  if (size > kMaxNotebookBytes && check.problem == FileProblem::kTruncated) {
    // Its records run on to where the reader's positions end.
    check.cause = "truncated notebook: " + BeyondPositionsCause(size);
    check.endCause = BeyondPositionsCause(size);
  }
  return check;
}

std::string BeyondPositionsCause(uint64_t fileSize) {
  return "the reader's positions go no further than byte " + std::to_string(kMaxNotebookBytes) +
         " (the file has " + std::to_string(fileSize) + " bytes)";
}

}  // namespace qpwhost
