// One reading of a held notebook file for the Python module: the linked
// library's reading into the module's writers, the writers' end, and what
// went wrong as the kind of exception and its one-line message. Nothing here
// touches Python, so a reading runs without the interpreter's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "host/model/notebook_read.h"
#include "host/model/writer.h"
#include "host/show/code_page.h"
#include "python/src/notebook_file.h"

namespace qpwpy {

struct ReadSetup {
  std::string codePage = qpwhost::kDefaultCodePage;  // of the notebook's text, as iconv names it
  uint16_t firstColumn = 0;                          // the column range answered to the library
  uint16_t lastColumn = 255;
};

struct FileRead {
  // How the reading ended; each status is an exception of the module's
  // (qpwfilter/__init__.py), or none.
  qpwhost::ReadStatus status = qpwhost::ReadStatus::kComplete;
  std::string message;  // the host's one line
  qpwhost::ReadOutcome outcome;
};

// Reads the held notebook `file` into `writers` and ends their notebook
// (when it was opened). Setting `stop` ends the reading early, as kStopped
// unless a writer stopped it (`writerStopped`): a writer that has all it
// wants, or one that ran out of memory (kOutOfMemory, `memoryWhat` saying
// what it was reading).
struct ReadControl {
  std::atomic<bool> stop{false};
  bool writerStopped = false;  // set by a writer before it sets stop
  std::string memoryWhat;      // set by a writer that could not allocate
  // Called as the reading goes (the caller's look for a signal), if set.
  const std::function<void()> *look = nullptr;
};

FileRead ReadNotebookFile(const NotebookFile &file, const ReadSetup &setup,
                          const std::vector<qpwhost::Writer *> &writers, ReadControl *control);

// Runs a reading of `file` that must not throw: an allocation that fails is
// kOutOfMemory in *result. True when `read` ran to its end.
template <typename Read>
bool Guarded(const NotebookFile &file, FileRead *result, Read read) {
  try {
    read();
    return true;
  } catch (const std::bad_alloc &) {
    result->status = qpwhost::ReadStatus::kOutOfMemory;
    result->message = file.name + ": out of memory reading the notebook";
  }
  return false;
}

}  // namespace qpwpy
