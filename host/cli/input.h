// One notebook of a qpwview run, and the streams its output goes to.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "host/cli/manifest.h"
#include "host/cli/spill_buffer.h"

namespace qpwhost {

// One notebook of the run, and what its reading gave.
struct Input {
  std::string name;     // its path as opened: "-" is standard input
  int fd = -1;          // standard input's copy; -1 for a named file
  bool found = false;   // found below a folder (a file that is no notebook is passed over)
  std::string problem;  // why it cannot be read, found before reading ("" if none)
  std::string folder;   // its folder under --output, --svg, --png and --xlsx DIR
  bool headed = false;  // its output on stdout begins with its heading line
  // What it wrote to stdout and stderr, when notebooks run side by side.
  std::unique_ptr<SpillBuffer> out;
  std::unique_ptr<SpillBuffer> err;
  int code = 0;
  ManifestEntry entry;
  // The manifest takes its digest: from the file the reading opened, where
  // it was read (digested), else opened again.
  bool digest = false;
  bool digested = false;
};

// Where a notebook's output goes: stdout and stderr, or its own buffers.
struct Streams {
  std::ostream &out;
  std::ostream &err;
  // Straight to stdout: the headings written so far, for the blank line
  // between two notebooks' outputs (nullptr: written as they are put in order).
  const size_t *headings = nullptr;
};

}  // namespace qpwhost
