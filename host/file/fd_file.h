// A HostFile over a POSIX file descriptor (lseek + read), for the reference
// host. The last failing operation is kept so the host can name the cause.
#pragma once

#include <cstdint>
#include <string>

#include "qpwfilter.h"

namespace qpwhost {

// `host` comes first so that the library's HostFile pointer is this object.
struct FdFile {
  HostFile host;
  int fd;              // -1 when not open
  int lastErrno;       // errno of the last failed operation, 0 if none failed
  const char *lastOp;  // "open", "read", "seek" or "tell" of that failure
  // The size the file had when its reading began (0: not known). A read that
  // ends short of it found the file cut while it was read: where is kept.
  uint64_t expectedSize;
  bool cut;
  uint64_t cutAt;  // the position where that read ended
  // The bytes the library is shown, when the file is larger than it can
  // address (kMaxNotebookBytes); 0 when it is shown the file whole. Reads
  // end there, and the end of the file is taken to be there.
  uint64_t shownSize;
  // The descriptor's position after the last read or seek, kept so that a
  // tell asks no system call; -1 when not known (the kernel is asked).
  int64_t at;
};

// What tells a file that changed from the one that was there: its size and
// modification time.
struct FileStamp {
  bool known = false;
  uint64_t size = 0;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  bool operator==(const FileStamp &o) const {
    return known == o.known && size == o.size && seconds == o.seconds &&
           nanoseconds == o.nanoseconds;
  }
  bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

// The stamp of the file open on `fd` (known false when it cannot be told).
FileStamp StampOfFd(int fd);

// Shows the library a file of `size` bytes within the positions it can
// address (kMaxNotebookBytes, file_check.h), and expects to read that much of
// it (FdFile::shownSize and expectedSize).
void ShowWithinPositions(uint64_t size, FdFile *file);

// Opens `path` read-only into *file. On failure returns false, leaves
// file->fd at -1 and stores "<path>: <cause>" in *error.
bool OpenFdFile(const char *path, FdFile *file, std::string *error);

// An FdFile over a descriptor the caller opened and keeps owning.
FdFile WrapFd(int fd);

// Closes a file opened by OpenFdFile (not one from WrapFd).
void CloseFdFile(FdFile *file);

// The size of the open file in bytes (0 when it cannot be told).
uint64_t FdFileSize(const FdFile &file);

// "read failed: <strerror>" for the last failure, or "" when none failed.
std::string FdFileError(const FdFile &file);

}  // namespace qpwhost
