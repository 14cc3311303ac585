// A notebook read into its sheets' frames, laid out in the blocks pandas keeps
// them in, without the interpreter's lock: one reading of read_frames, of a
// path's read_notebook and of each notebook of read_notebooks.
#pragma once

#include <string>
#include <vector>

#include "python/src/frame_layout.h"
#include "python/src/frame_writer.h"
#include "python/src/notebook_file.h"
#include "python/src/read_file.h"

namespace qpwpy {

struct LaidOutRead {
  FileProblem problem;  // the opening's, for a notebook opened by its path
  FileRead result;
  std::vector<FrameLayout> layouts;
};

// Reads the held `file` into read->result and read->layouts; an allocation
// that fails is kOutOfMemory, with no frames.
void ReadLaidOut(const NotebookFile &file, const ReadSetup &setup, const FrameOptions &options,
                 ReadControl *control, LaidOutRead *read);

// Opens the notebook at `path` (a problem in read->problem), reads it and
// closes it.
void ReadPathLaidOut(const std::string &path, const ReadSetup &setup, const FrameOptions &options,
                     ReadControl *control, LaidOutRead *read);

}  // namespace qpwpy
