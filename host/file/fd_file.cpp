/*
 * Carries out the library's reads, seeks and tells on a POSIX descriptor. WrapFd fills in the
 * callbacks and OpenFdFile adds a descriptor of its own; ShowWithinPositions sets the limits that
 * Read and Seek keep to, so it belongs before the first read. The callbacks share the cached
 * position, which Read advances, Seek replaces and Position fetches when it is unknown. When one
 * fails, Fail keeps the cause for FdFileError.
 */
#include "host/file/fd_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/classify/file_check.h"

namespace qpwhost {
namespace {

// Self's cast is valid only for a standard-layout struct whose first member is the HostFile.
static_assert(std::is_standard_layout_v<FdFile>, "FdFile must start with its HostFile");

FdFile *Self(HostFile *file) {
  return reinterpret_cast<FdFile *>(file);
}

// Must come before any call that could change errno. The op pointer is kept, not copied, so pass a
// literal.
int32_t Fail(FdFile *file, const char *op) {
  file->lastErrno = errno;
  file->lastOp = op;
  return -1;
}

// Fills the op1 and op3 slots, so that a call gets -1 instead of jumping through null.
int32_t Unused(HostFile *) {
  return -1;
}

// The descriptor's position: the one kept since the last read or seek, else
// the kernel's (-1 when it cannot be told).
off_t Position(FdFile *file) {
  if (file->at < 0) {
    file->at = ::lseek(file->fd, 0, SEEK_CUR);
  }
  return file->at;
}

// Reads until `wanted` bytes or the end of the file, so that a short read
// from the kernel does not look like the end of the notebook.
int32_t Read(HostFile *hostFile, void *dest, uint32_t wanted, uint32_t *got) {
  FdFile *file = Self(hostFile);
  uint32_t total = 0;
  if (file->shownSize != 0) {
    const off_t at = Position(file);
    if (at < 0) {
      *got = 0;
      return Fail(file, "read");
    }
    // With 100 bytes shown and the position at 90, a read of 50 is trimmed to 10. Past the limit
    // nothing is left, and the unsigned subtraction is not reached.
    const uint64_t left = static_cast<uint64_t>(at) < file->shownSize
                              ? file->shownSize - static_cast<uint64_t>(at)
                              : 0;
    wanted = static_cast<uint32_t>(std::min<uint64_t>(wanted, left));
  }
  while (total < wanted) {
    const ssize_t n = ::read(file->fd, static_cast<uint8_t *>(dest) + total, wanted - total);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      *got = total;
      // After a failed read the position is taken as unknown, so the next use asks the kernel.
      file->at = -1;
      return Fail(file, "read");
    }
    if (n == 0) {
      break;
    }
    total += static_cast<uint32_t>(n);
  }
  *got = total;
  if (file->at >= 0) {
    file->at += static_cast<off_t>(total);
  }
  // wanted is already trimmed, so stopping at the shown limit is no cut. If 1000 bytes were
  // expected and the file now ends at 600, a read of 512 at 512 gets 88 and sets cutAt to 600.
  // Only the first cut is kept.
  if (total < wanted && file->expectedSize != 0 && !file->cut) {
    const off_t at = Position(file);
    if (at >= 0 && static_cast<uint64_t>(at) < file->expectedSize) {
      file->cut = true;
      file->cutAt = static_cast<uint64_t>(at);
    }
  }
  return 0;
}

int32_t Seek(HostFile *hostFile, uint32_t mode, int32_t offset) {
  FdFile *file = Self(hostFile);
  const int whence = mode == 2 ? SEEK_END : mode == 1 ? SEEK_CUR : SEEK_SET;
  if (mode > 2) {
    errno = EINVAL;
    return Fail(file, "seek");
  }
  if (whence == SEEK_END && file->shownSize != 0) {
    // From the end of what the library is shown.
    const int64_t at = static_cast<int64_t>(file->shownSize) + offset;
    if (at < 0) {
      errno = EINVAL;
      return Fail(file, "seek");
    }
    // A failed lseek leaves -1 here, which makes Position ask the kernel again.
    file->at = ::lseek(file->fd, static_cast<off_t>(at), SEEK_SET);
    return file->at < 0 ? Fail(file, "seek") : 0;
  }
  file->at = ::lseek(file->fd, static_cast<off_t>(offset), whence);
  return file->at < 0 ? Fail(file, "seek") : 0;
}

int32_t Tell(HostFile *hostFile, uint32_t *pos) {
  FdFile *file = Self(hostFile);
  const off_t at = Position(file);
  if (at < 0) {
    return Fail(file, "tell");
  }
  // Refused, as a 32-bit result would silently lose the high bits.
  if (static_cast<uint64_t>(at) > UINT32_MAX) {
    errno = EOVERFLOW;
    return Fail(file, "tell");
  }
  *pos = static_cast<uint32_t>(at);
  return 0;
}

}  // namespace

FdFile WrapFd(int fd) {
  FdFile file{};
  file.host.op1 = Unused;
  file.host.read = Read;
  file.host.op3 = Unused;
  file.host.seek = Seek;
  file.host.tell = Tell;
  file.fd = fd;
  file.lastOp = "";
  // The caller may have moved the descriptor already, so its position is not assumed.
  file.at = -1;
  return file;
}

bool OpenFdFile(const char *path, FdFile *file, std::string *error) {
  int fd = -1;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  *file = WrapFd(fd);
  if (fd < 0) {
    // errno is still that of open: WrapFd makes no system call.
    Fail(file, "open");
    *error = std::string(path) + ": " + std::strerror(file->lastErrno);
    return false;
  }
  file->at = 0;  // opened at its first byte
  return true;
}

void CloseFdFile(FdFile *file) {
  if (file->fd >= 0) {
    ::close(file->fd);
    // Makes a second close do nothing.
    file->fd = -1;
  }
}

void ShowWithinPositions(uint64_t size, FdFile *file) {
  file->shownSize = size > kMaxNotebookBytes ? kMaxNotebookBytes : 0;
  file->expectedSize = std::min(size, kMaxNotebookBytes);
}

FileStamp StampOfFd(int fd) {
  FileStamp stamp;
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0) {
    stamp.known = true;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  }
  return stamp;
}

uint64_t FdFileSize(const FdFile &file) {
  struct stat st;
  // An empty file gives 0 as well, just like a failure.
  return file.fd >= 0 && fstat(file.fd, &st) == 0 && st.st_size > 0
             ? static_cast<uint64_t>(st.st_size)
             : 0;
}

std::string FdFileError(const FdFile &file) {
  // No later success clears the failure.
  if (file.lastErrno == 0) {
    return "";
  }
  return std::string(file.lastOp) + " failed: " + std::strerror(file.lastErrno);
}

}  // namespace qpwhost
