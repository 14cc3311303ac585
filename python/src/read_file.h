// One reading of a notebook file for the Python module: the file's check,
// the linked library's reading into the module's writers, the writers' end,
// and how it ended as the host's status and its one-line message.
// Nothing here touches Python, so a reading runs without the interpreter's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/notebook_read.h"
#include "host/model/writer.h"
#include "host/read/read_status.h"
#include "host/show/code_page.h"

namespace qpwpy {

struct ReadSetup {
  std::string path;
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

// Reads the notebook at setup.path into `writers` and ends their notebook
// (when it was opened).
FileRead ReadNotebookFile(const ReadSetup &setup, const std::vector<qpwhost::Writer *> &writers);

}  // namespace qpwpy
