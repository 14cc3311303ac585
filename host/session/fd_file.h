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
};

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
