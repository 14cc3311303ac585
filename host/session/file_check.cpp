/*
 * Decides whether a file is a record-stream notebook and whether its records run whole to the
 * end-of-file record. The path form rejects what is not a regular file, loads the rest into the
 * caller's buffer and passes it to the byte form. That one tests the leading bytes and the version
 * word, then walks from record to record by their lengths, with three record types measured in
 * their own way. The first problem found ends the check and is returned with its cause in words.
 */
#include "host/session/file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Little-endian: bytes 02 10 give 0x1002. Nothing is bounds-checked here, so callers make sure
// that pos + 2 is within the buffer.
uint16_t WordAt(const std::vector<uint8_t> &b, uint64_t pos) {
  const auto at = static_cast<size_t>(pos);
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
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

FileCheck Truncated(uint64_t recordPos, uint16_t type, size_t size) {
  return Problem(FileProblem::kTruncated,
                 "truncated notebook: the record of type " + std::to_string(type) + " at byte " +
                     std::to_string(recordPos) + " runs past the end of the file (" +
                     std::to_string(size) + " bytes)");
}

// The end of a graph-end record as the pre-scan finds it: the bytes 0x24 0x03
// (the header of a record of type 804) followed by a length of 0, 16 or 32,
// then that many bytes. 0 when the file ends first.
uint64_t EndOfGraphEnd(const std::vector<uint8_t> &b, uint64_t pos) {
  // Searches byte by byte, since the record's own length field is not used. After a length that
  // does not fit, the search goes on behind that length word.
  while (pos < b.size()) {
    if (b[static_cast<size_t>(pos++)] != 0x24 || pos >= b.size()) {
      continue;
    }
    if (b[static_cast<size_t>(pos++)] != 0x03) {
      continue;
    }
    if (pos + 2 > b.size()) {
      return 0;
    }
    uint16_t length = WordAt(b, pos);
    pos += 2;
    if (length % 16 == 0 && length <= 32) {
      // This may lie past the end of the file; the caller's bound check catches that.
      return pos + length;
    }
  }
  return 0;
}

// The record after a long record: its length field is the body length modulo
// 65536, and a record of type 802 always follows. 0 when none is found.
uint64_t EndOfLongRecord(const std::vector<uint8_t> &b, uint64_t bodyEnd) {
  // With a body at 100 and a length field of 10, this tries 110, then 65646, then 131182, until
  // the word there is 802.
  for (uint64_t p = bodyEnd; p + 2 <= b.size(); p += kLongStride) {
    if (WordAt(b, p) == kAfterLongRecord) {
      return p;
    }
  }
  return 0;
}

}  // namespace

FileCheck CheckNotebookBytes(const std::vector<uint8_t> &b) {
  if (b.empty()) {
    return Problem(FileProblem::kEmpty, "the file is empty");
  }
  if (b.size() >= sizeof kCompoundMagic &&
      std::memcmp(b.data(), kCompoundMagic, sizeof kCompoundMagic) == 0) {
    return Problem(FileProblem::kCompound,
                   "a compound-document container (the form later versions of the program "
                   "save notebooks in), not a record-stream notebook");
  }
  // Compares only the bytes there are, so a two-byte file of zeros counts as truncated rather than
  // as no notebook.
  size_t head = b.size() < sizeof kFileHeader ? b.size() : sizeof kFileHeader;
  if (std::memcmp(b.data(), kFileHeader, head) != 0) {
    return Problem(FileProblem::kNotNotebook,
                   "not a notebook: it does not begin with a file-header record");
  }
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
  // Every step moves on by at least a record header, so the walk ends.
  uint64_t pos = 6;
  while (true) {
    // Ending exactly on a record boundary is still truncation, as only an end-of-file record
    // returns success.
    if (pos == b.size()) {
      check.problem = FileProblem::kTruncated;
      check.cause = "truncated notebook: it ends after " + std::to_string(pos) +
                    " bytes without its end-of-file record";
      return check;
    }
    // Fewer than four bytes cannot hold a type and a length; the type is reported as 0 when even
    // its word is cut.
    if (pos + 4 > b.size()) {
      return Truncated(pos, pos + 2 <= b.size() ? WordAt(b, pos) : 0, b.size());
    }
    uint16_t type = WordAt(b, pos);
    uint64_t body = pos + 4;
    // A record at 6 with length 3 has its body at 10 and the next record at 13.
    uint64_t next = body + WordAt(b, pos + 2);
    if (type == kEndOfFileRecord) {
      return check;
    }
    // The length field is ignored for this type: the body is taken as 75 bytes whatever it says.
    if (type == kFixedRecord) {
      next = body + kFixedRecordLength;
    } else if (type == kGraphEndRecord) {
      next = EndOfGraphEnd(b, body);
    } else if (type == kLongRecord && next <= b.size()) {
      next = EndOfLongRecord(b, next);
    }
    // Zero means the end was not found; a real position is never below 10 here.
    if (next == 0 || next > b.size()) {
      return Truncated(pos, type, b.size());
    }
    pos = next;
  }
}

FileCheck CheckNotebookFile(const std::string &path, std::vector<uint8_t> *bytes) {
  bytes->clear();
  struct stat st;
  // Looked at before opening, because opening a FIFO for reading could block.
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
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return Problem(FileProblem::kCannotOpen, std::string("cannot be opened: ") + strerror(errno));
  }
  uint8_t buf[65536];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      // The text is built before close, which may change errno.
      std::string cause = std::string("cannot be read: ") + strerror(errno);
      close(fd);
      return Problem(FileProblem::kCannotRead, cause);
    }
    if (n == 0) {
      break;
    }
    bytes->insert(bytes->end(), buf, buf + n);
  }
  close(fd);
  return CheckNotebookBytes(*bytes);
}

}  // namespace qpwhost
