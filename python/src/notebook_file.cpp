/*
 * Opens a notebook from a path or from bytes and lets it be read through a table of callbacks.
 * Both ways of opening end in Check, which either closes the descriptor or hands it to the
 * NotebookFile, to be closed by CloseNotebookFile. MakePreadFile wraps the held descriptor with a
 * position of its own and the caller's stop flag and look.
 */
#include "python/src/notebook_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "host/read/read_from.h"

namespace qpwpy {

namespace {

// A standard-layout struct shares its address with its first member, so Self can turn the HostFile
// pointer a callback gets back into its PreadFile.
static_assert(std::is_standard_layout_v<PreadFile>, "PreadFile must start with its HostFile");

PreadFile *Self(HostFile *file) {
  return reinterpret_cast<PreadFile *>(file);
}

int32_t Unused(HostFile *) {
  return -1;
}

// Fills `dest` until `wanted` bytes, the file's end or a stop. The end is no failure: wanting 100
// bytes with 40 left returns 0 and `got` 40, while a stop returns -1 even when bytes were read.
int32_t Read(HostFile *hostFile, void *dest, uint32_t wanted, uint32_t *got) {
  PreadFile *file = Self(hostFile);
  if (file->look != nullptr) {
    (*file->look)();
  }
  uint32_t total = 0;
  while (total < wanted && !file->stop->load(std::memory_order_relaxed)) {
    // pread leaves the descriptor's own offset alone, so readings sharing one descriptor do not
    // disturb each other's position.
    const ssize_t n = ::pread(file->fd, static_cast<uint8_t *>(dest) + total, wanted - total,
                              static_cast<off_t>(file->pos));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      file->lastErrno = errno;
      *got = total;
      return -1;
    }
    if (n == 0) {
      break;
    }
    total += static_cast<uint32_t>(n);
    file->pos += static_cast<uint64_t>(n);
  }
  *got = total;
  return file->stop->load(std::memory_order_relaxed) ? -1 : 0;
}

int32_t Seek(HostFile *hostFile, uint32_t mode, int32_t offset) {
  PreadFile *file = Self(hostFile);
  // Only the start (0) and the end (2) serve as bases: in a file of 1000 bytes, mode 2 with -100
  // gives 900. A position past the end is accepted, and a Read there gets 0 bytes.
  const int64_t base = mode == 2 ? static_cast<int64_t>(file->size) : 0;
  if ((mode != 0 && mode != 2) || base + offset < 0) {
    return -1;
  }
  file->pos = static_cast<uint64_t>(base + offset);
  return 0;
}

int32_t Tell(HostFile *hostFile, uint32_t *pos) {
  PreadFile *file = Self(hostFile);
  // The position is handed out in 32 bits, so from 4 GiB on this fails rather than wrap.
  if (file->pos > UINT32_MAX) {
    return -1;
  }
  *pos = static_cast<uint32_t>(file->pos);
  return 0;
}

FileProblem Problem(qpwhost::ReadStatus status, int error, std::string message) {
  return {status, error, std::move(message)};
}

// The opened descriptor's check; a problem closes it.
FileProblem Check(int fd, NotebookFile *file) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    return Problem(qpwhost::ReadStatus::kUnreadable, error,
                   file->name + ": cannot be read: " + strerror(error));
  }
  file->check = qpwhost::CheckNotebookFd(fd);
  if (!qpwhost::Readable(file->check)) {
    close(fd);
    return Problem(qpwhost::StatusOfCheck(file->check), 0, file->name + ": " + file->check.cause);
  }
  file->fd = fd;
  file->size = static_cast<uint64_t>(st.st_size);
  return {};
}

}  // namespace

FileProblem OpenNotebookPath(const std::string &path, NotebookFile *file) {
  file->name = path;
  const qpwhost::FileCheck readable = qpwhost::CheckReadableFile(path);
  switch (readable.problem) {
    case qpwhost::FileProblem::kNone:
      break;
    case qpwhost::FileProblem::kMissing:
      return Problem(qpwhost::ReadStatus::kUnreadable, ENOENT, path + ": " + readable.cause);
    case qpwhost::FileProblem::kDirectory:
      return Problem(qpwhost::ReadStatus::kUnreadable, EISDIR, path + ": " + readable.cause);
    case qpwhost::FileProblem::kCannotOpen: {
      const int error = errno;
      return Problem(qpwhost::ReadStatus::kUnreadable, error, path + ": " + readable.cause);
    }
    default:
      return Problem(qpwhost::ReadStatus::kUnreadable, 0, path + ": " + readable.cause);
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Problem(qpwhost::ReadStatus::kUnreadable, error,
                   path + ": cannot be opened: " + strerror(error));
  }
  return Check(fd, file);
}

FileProblem OpenNotebookBytes(const uint8_t *data, size_t size, const std::string &name,
                              NotebookFile *file) {
  file->name = name;
  // The bytes become a file in memory, so Check and the callbacks work on a descriptor here too.
  const int fd = memfd_create("qpwfilter", MFD_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Problem(
        error == ENOMEM ? qpwhost::ReadStatus::kOutOfMemory : qpwhost::ReadStatus::kUnreadable,
        error, name + ": no memory file for the bytes: " + strerror(error));
  }
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      const int error = errno;
      close(fd);
      return Problem(error == ENOMEM || error == ENOSPC ? qpwhost::ReadStatus::kOutOfMemory
                                                        : qpwhost::ReadStatus::kUnreadable,
                     error, name + ": the bytes do not fit in memory: " + strerror(error));
    }
    done += static_cast<size_t>(n);
  }
  return Check(fd, file);
}

void CloseNotebookFile(NotebookFile *file) {
  if (file->fd >= 0) {
    close(file->fd);
    // A second call then closes nothing, least of all another file that was given the same number.
    file->fd = -1;
  }
}

PreadFile MakePreadFile(const NotebookFile &file, const std::atomic<bool> *stop,
                        const std::function<void()> *look) {
  PreadFile f{};
  f.host.op1 = Unused;
  f.host.read = Read;
  f.host.op3 = Unused;
  f.host.seek = Seek;
  f.host.tell = Tell;
  f.fd = file.fd;
  f.size = file.size;
  // Only the pointers are kept: both must outlive the reading. `stop` may not be null, as Read
  // loads it unchecked; `look` may be.
  f.stop = stop;
  f.look = look;
  return f;
}

}  // namespace qpwpy
