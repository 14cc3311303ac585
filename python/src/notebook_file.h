// A notebook file as the module holds it: a descriptor kept open from the
// notebook's opening to its close (the file a path names, or the bytes of one
// in an anonymous memory file), and the check of what the file is, made once.
// Readings read it with pread, each from a position of its own, so several
// run over one descriptor at once, and a file replaced under its name after
// the opening does not change what they read.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/classify/file_check.h"
#include "host/read/read_status.h"
#include "qpwfilter.h"

namespace qpwpy {

struct NotebookFile {
  int fd = -1;
  std::string name;  // the path as given, or "<bytes>": what messages name
  uint64_t size = 0;
  qpwhost::FileCheck check;
};

// What went wrong: the host's status, the errno of a file that cannot be
// opened (which OSError it is), and the host's line.
struct FileProblem {
  qpwhost::ReadStatus status = qpwhost::ReadStatus::kComplete;
  int error = 0;
  std::string message;
};

// Opens the file at `path` and checks it; a problem leaves *file closed.
FileProblem OpenNotebookPath(const std::string &path, NotebookFile *file);

// Puts `size` bytes into an anonymous memory file, named `name` in messages.
FileProblem OpenNotebookBytes(const uint8_t *data, size_t size, const std::string &name,
                              NotebookFile *file);

void CloseNotebookFile(NotebookFile *file);

// A HostFile over an open NotebookFile's descriptor with a position of its
// own. Each read first calls *look (where given), the caller's look for a
// signal; once *stop is set every read fails, which the library takes as the
// end of the file: the reading ends within a buffer.
struct PreadFile {
  HostFile host;  // first, so that the library's HostFile pointer is this object
  int fd;
  uint64_t size;
  uint64_t pos;
  const std::atomic<bool> *stop;
  const std::function<void()> *look;
  int lastErrno;  // of the last failed read, 0 if none failed
};

PreadFile MakePreadFile(const NotebookFile &file, const std::atomic<bool> *stop,
                        const std::function<void()> *look);

}  // namespace qpwpy
