// What a file is, before the library sees it: missing, a directory, empty,
// cut short, no notebook, a notebook of another version, a compound-document
// container, or a notebook whose records run whole to its end-of-file record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpwhost {

// The bytes of a file the library is shown: its positions are 32-bit seek
// offsets, which fail from 2 GiB on (and wrap past 4 GiB), and within 16 MiB
// of 2 GiB its reading looks past where they can go (a record's length, a
// page) and goes round. A larger file is read up to here, and ends there as a
// notebook cut short.
constexpr uint64_t kMaxNotebookBytes = 0x7F000000;

// Why a file larger than kMaxNotebookBytes ends there, for a FileCheck's
// endCause: "the reader's positions go no further (the file has N bytes)".
std::string BeyondPositionsCause(uint64_t fileSize);

enum class FileProblem {
  kNone,
  kMissing,
  kCannotOpen,  // permission or another open failure
  kDirectory,
  kNotRegular,  // a device, pipe or socket
  kCannotRead,
  kEmpty,
  kCompound,     // D0 CF 11 E0 A1 B1 1A E1: a compound-document container
  kNotNotebook,  // does not begin with a file-header record (type 0, length 2)
  kVersion,      // version word other than 0x1001 and 0x1002
  kTruncated     // a record runs past the end, or no end-of-file record
};

struct FileCheck {
  FileProblem problem = FileProblem::kNone;
  uint16_t version = 0;  // the version word, when there is one
  std::string cause;     // for a problem: the cause, to follow "<file>: "
  // kTruncated with a version word: the bytes of whole records before the
  // cut, where what can be read of the notebook ends.
  uint64_t endByte = 0;
  std::string endCause;  // what is at endByte: "a record of type 14 runs past ..."
};

// True when the library is given the file all the same: a notebook of a
// version it reads that was cut short.
inline bool Readable(const FileCheck &c) {
  return c.problem == FileProblem::kNone ||
         (c.problem == FileProblem::kTruncated && c.version != 0);
}

// How much of a notebook is checked: its head (the file-header record and the
// version word) or every record's framing too.
enum class CheckDepth { kHead, kRecords };

// Classifies the file at `path`, reading it in pieces (it is never held whole).
// Checked to its head only, a notebook is never found cut short past it.
FileCheck CheckNotebookFile(const std::string &path, CheckDepth depth = CheckDepth::kRecords);

// Classifies the regular file open on `fd`, from its start (read with pread:
// the descriptor's offset stays as it was, and the file may be read at once
// through it elsewhere).
FileCheck CheckNotebookFd(int fd, CheckDepth depth = CheckDepth::kRecords);

// Whether the file at `path` can be opened and read at all (a regular file):
// kNone, or kMissing, kCannotOpen, kDirectory or kNotRegular.
FileCheck CheckReadableFile(const std::string &path);

// Classifies the bytes of a file: the file-header record, the version word,
// then every record's framing up to the end-of-file record (type 1). The
// record types 833, 907 and 799 are framed as the library reads them.
FileCheck CheckNotebookBytes(const std::vector<uint8_t> &bytes,
                             CheckDepth depth = CheckDepth::kRecords);

}  // namespace qpwhost
