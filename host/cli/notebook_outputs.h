// The writers a notebook's reading writes to, as the options ask, and the
// files and folders they fill, put in place once the reading is done.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli/input.h"
#include "host/cli/options.h"
#include "host/model/section_selection.h"
#include "host/model/writer.h"
#include "host/output/output_file.h"
#include "host/output/output_folder.h"

namespace qpwhost {

// The writers the options ask for, and the files they write to.
struct Outputs {
  // Destroyed after the writers that write to them: what is not committed
  // by then is removed.
  std::map<std::string, std::unique_ptr<OutputFolder>> folders;
  std::vector<std::unique_ptr<OutputFile>> files;
  std::vector<std::unique_ptr<Writer>> owned;
  // Destroyed before the writers it passes on to.
  std::unique_ptr<Writer> background;
  std::vector<Writer *> writers;
  std::unique_ptr<SectionSelection> selection;
};

// Whether the FILE of a one-file form (--xlsx, --html) names a folder, one
// file a notebook: one that is there, or a name ending in "/".
bool FileFormFolder(const FormOutput &output);

// Puts every output of the reading in place, files first: "" or the first
// failure (the outputs not yet in place then stay as they were).
std::string CommitOutputs(Outputs *out);

// Whether a notebook's reading takes threads of its own beside it: where the
// machine runs two at once, no picture is drawn, and the run has one
// notebook (several are read side by side instead, -j, and a thread or two
// a notebook costs more than they bring to a small one). The picture
// libraries start threads of their own and end the program when they cannot
// (as under a cap on memory, which every thread's stack and heap count
// against).
bool ReadsOnThreads(const Options &o, bool several);

// Makes the writers of a notebook's reading into `out`, those on stdout
// writing to `stdOut`; `picked`, if given, the sections to pass on.
void BuildOutputs(const Options &o, const Input &in, bool several, std::ostream &stdOut,
                  const std::vector<bool> *picked, Outputs *out);

// The files a notebook's reading wrote, with their sizes and digests.
void AccountOutputs(const Options &o, const Input &in, ManifestEntry *e);

}  // namespace qpwhost
