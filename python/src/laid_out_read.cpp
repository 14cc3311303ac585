/*
 * Reads one notebook through a FrameWriter into sheet frames and lays each of them out, either
 * from a held file or from a path opened and closed around the reading.
 */
#include "python/src/laid_out_read.h"

namespace qpwpy {

void ReadLaidOut(const NotebookFile &file, const ReadSetup &setup, const FrameOptions &options,
                 ReadControl *control, LaidOutRead *read) {
  const bool readWhole = Guarded(file, &read->result, [&] {
    std::vector<SheetFrame> frames;
    FrameWriter writer(options, control, &frames);
    read->result = ReadNotebookFile(file, setup, {&writer}, control);
    for (SheetFrame &frame : frames) {
      read->layouts.push_back(LayOutFrame(std::move(frame)));
    }
  });
  // A failure in the middle of laying out can leave some sheets already in the list, so they all
  // go.
  if (!readWhole) {
    read->layouts.clear();
  }
}

void ReadPathLaidOut(const std::string &path, const ReadSetup &setup, const FrameOptions &options,
                     ReadControl *control, LaidOutRead *read) {
  NotebookFile file;
  read->problem = OpenNotebookPath(path, &file);
  if (read->problem.status != qpwhost::ReadStatus::kComplete) {
    return;
  }
  ReadLaidOut(file, setup, options, control, read);
  CloseNotebookFile(&file);
}

}  // namespace qpwpy
