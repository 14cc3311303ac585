// qpwview: shows notebooks of "Quattro Pro for Windows" through the filter
// library, loaded with dlopen, as text, CSV, JSON or HTML; lists their
// sections; traces its calls; checks that its reading resumes from saved
// positions. Several notebooks are read in turn, standard input as "-".
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "host/check/check_resume.h"
#include "host/cli/address_space.h"
#include "host/cli/job_runner.h"
#include "host/cli/manifest.h"
#include "host/cli/manifest_files.h"
#include "host/cli/named_json.h"
#include "host/cli/options.h"
#include "host/cli/output_checks.h"
#include "host/cli/output_layout.h"
#include "host/cli/spill_buffer.h"
#include "host/cli/standard_input.h"
#include "host/cli/tree_walk.h"
#include "host/library/library_path.h"
#include "host/output/output_file.h"
#include "host/output/output_folder.h"
#include "host/output/removal.h"
#include "host/output/stream_failure.h"
#include "host/output/terminal_output.h"
#include "host/qpwhost.h"
#include "host/read/read_from.h"
#include "host/session/session.h"
#include "host/show/escape.h"
#include "host/show/shown_name.h"
#include "host/write/background_writer.h"

namespace qpwhost {
namespace {

enum ExitCode {
  kExitOk = 0,
  kExitUsage = 1,
  kExitFile = 2,
  kExitRefused = 3,
  kExitLibrary = 4,
  kExitResumeDiffers = 5,
  kExitIncomplete = 6
};

#ifndef QPWVIEW_VERSION
#define QPWVIEW_VERSION "unknown"
#endif

// The exit status of a notebook's reading.
int ExitCodeOf(ReadStatus status) {
  switch (status) {
    case ReadStatus::kComplete:
    case ReadStatus::kStopped:
      return kExitOk;
    case ReadStatus::kIncomplete:
      return kExitIncomplete;
    case ReadStatus::kRefused:
    case ReadStatus::kOutOfMemory:
      return kExitRefused;
    case ReadStatus::kNotANotebook:
    case ReadStatus::kUnsupportedVersion:
    case ReadStatus::kUnreadable:
    case ReadStatus::kOutputFailed:
      break;
  }
  return kExitFile;
}

// One line on stderr: its control characters escaped, so that a file name
// or a notebook's text in it can neither act on the terminal nor start a
// second line.
void Say(const std::string &line, std::ostream &err = std::cerr) {
  err << "qpwview: " << ShownName(line) << '\n';
}

int Fail(int code, const std::string &message, std::ostream &err = std::cerr) {
  Say(message, err);
  return code;
}

// The worse of two exit codes: the higher, an incomplete notebook (6) below
// every other failure.
int Worse(int a, int b) {
  auto rank = [](int code) { return code == kExitIncomplete ? 1 : code == kExitOk ? 0 : code + 1; };
  return rank(b) > rank(a) ? b : a;
}

int LoadLibrary(const Options &o, FilterApi *api) {
  std::vector<std::string> paths =
      o.library.empty() ? DefaultLibraryPaths(ProgramPath()) : std::vector<std::string>{o.library};
  std::string errors;
  for (const std::string &path : paths) {
    std::string error;
    if (LoadFilterLibrary(path.c_str(), api, &error)) {
      if (FilterApiComplete(*api)) {
        return kExitOk;
      }
      UnloadFilterLibrary(api);
      error = path + ": its entry table is incomplete";
    }
    errors += (errors.empty() ? "" : "; ") + error;
  }
  return Fail(kExitLibrary, "cannot load the filter library: " + errors);
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
};

int CheckResumeOf(const Options &o, const Input &in, const FilterApi &api, uint32_t fileId,
                  std::ostream &out) {
  ResumeCheck check = CheckResume(api, in.name, fileId, static_cast<uint16_t>(o.firstColumn),
                                  static_cast<uint16_t>(o.lastColumn));
  if (!check.problem.empty()) {
    return Fail(kExitRefused, in.name + ": " + check.problem);
  }
  if (!check.difference.empty()) {
    return Fail(kExitResumeDiffers, in.name + ": resumed reading differs: " + check.difference);
  }
  out << "check-resume: " << in.name << ": " << check.positions << " positions saved (of "
      << check.breaks << " breaks), " << check.restores
      << " restores into the same and a new block, each identical to the straight read for up to "
      << check.window << " calls (of " << check.calls << ")\n";
  return kExitOk;
}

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

// The notebook's own folder in `dir`, its parents made.
std::string DirectoryOf(const std::string &dir, const Input &in) {
  const std::string folder = dir + "/" + in.folder;
  MakeFolders(folder.substr(0, folder.rfind('/')));  // a failure shows at the folder's writer
  return folder;
}

// Whether the FILE of a one-file form (--xlsx, --html) names a folder, one
// file a notebook: one that is there, or a name ending in "/".
bool FileFormFolder(const FormOutput &output) {
  struct stat info {};
  return output.form->place == FormPlace::kFile && output.path != "-" &&
         (output.path.back() == '/' ||
          (stat(output.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)));
}

// The file of a notebook under such a folder: DIR/FOLDER/NAME.FORM, NAME the
// folder's last part ("out/1990/sales/sales.xlsx").
std::string FileFormPath(const FormOutput &output, const Input &in) {
  const size_t slash = in.folder.rfind('/');
  std::string dir = output.path;
  while (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  const std::string folder = DirectoryOf(dir, in);
  MakeFolders(folder);  // a failure shows as the file's
  return folder + "/" + (slash == std::string::npos ? in.folder : in.folder.substr(slash + 1)) +
         "." + output.form->name;
}

// Where a form's option writes for a notebook: its folder in DIR, its file
// in a folder, or the FILE as given.
std::string PathFor(const FormOutput &output, const Input &in) {
  if (output.form->place == FormPlace::kFolder) {
    return DirectoryOf(output.path, in);
  }
  return FileFormFolder(output) ? FileFormPath(output, in) : output.path;
}

// The folder that replaces `dir` at the end of the reading, one for every
// form that writes there.
OutputFolder *FolderOf(const std::string &dir, Outputs *out) {
  std::unique_ptr<OutputFolder> &folder = out->folders[dir];
  if (folder == nullptr) {
    folder = std::make_unique<OutputFolder>(dir, ConversionFileName);
  }
  return folder.get();
}

// Puts every output of the reading in place, files first: "" or the first
// failure (the outputs not yet in place then stay as they were).
std::string CommitOutputs(Outputs *out) {
  for (std::unique_ptr<OutputFile> &file : out->files) {
    if (std::string failure = file->Commit(); !failure.empty()) {
      return failure;
    }
  }
  for (auto &[dir, folder] : out->folders) {
    if (std::string failure = folder->Commit(); !failure.empty()) {
      return failure;
    }
  }
  return {};
}

// Whether a notebook's reading takes threads of its own beside it: where the
// machine runs two at once, no picture is drawn, and the run has one
// notebook (several are read side by side instead, -j, and a thread or two
// a notebook costs more than they bring to a small one). The picture
// libraries start threads of their own and end the program when they cannot
// (as under a cap on memory, which every thread's stack and heap count
// against).
bool ReadsOnThreads(const Options &o, bool several) {
  return std::thread::hardware_concurrency() > 1 && !DrawsPictures(o) && !several;
}

std::string BuildOutputs(const Options &o, const Input &in, bool several, std::ostream &stdOut,
                         const std::vector<bool> *picked, Outputs *out) {
  auto add = [out](std::unique_ptr<Writer> w) {
    out->writers.push_back(w.get());
    out->owned.push_back(std::move(w));
  };
  if (o.trace) {
    add(MakeTraceWriter(stdOut));
    return {};
  }
  FormSettings settings;
  settings.pngScale = o.pngScale;
  settings.xlsxGraphs = o.xlsxGraphs;
  bool stdoutTaken = false;
  for (const FormOutput &output : o.outputs) {
    const OutputForm &f = *output.form;
    if (f.place == FormPlace::kFolder) {
      add(f.folder(FolderOf(PathFor(output, in), out), settings));
    } else if (f.dashIsStdout && output.path == "-") {
      add(f.stream(stdOut, settings));
      stdoutTaken = true;
    } else {
      // Nothing is made before the library has taken the notebook.
      out->files.push_back(std::make_unique<OutputFile>(PathFor(output, in)));
      FormSettings file = settings;
      file.file = out->files.back().get();
      add(f.stream(file.file->stream(), file));
    }
  }
  if (!stdoutTaken) {
    add(o.outputDir.empty()
            ? o.form->stream(stdOut, settings)
            : o.form->folder(FolderOf(DirectoryOf(o.outputDir, in), out), settings));
    // A streamed form writes on a thread of its own while the reading goes on.
    Writer *form = out->writers.back();
    if (!form->NeedsMeasure() && !form->SeesCalls() && ReadsOnThreads(o, several)) {
      out->background = MakeBackgroundWriter({form});
      if (out->background != nullptr) {
        out->writers.back() = out->background.get();
      }
    }
  }
  if (picked != nullptr) {
    out->selection = std::make_unique<SectionSelection>(*picked, out->writers);
    out->writers.assign(1, out->selection.get());
  }
  return {};
}

// "1 sheet", "2 sheets".
std::string Count(uint64_t n, const char *noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The notebook's sections, as --list prints them.
void PrintSections(const std::vector<SectionEntry> &sections, std::ostream &out) {
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionEntry &s = sections[i];
    out << i + 1 << "  " << (s.graph ? "graph" : "sheet") << "  "
        << PlainText(SectionLabel(s.graph, s.name, s.number));
    if (!s.graph) {
      const std::string range = UsedRange(s);
      out << "  ("
          << (range.empty()
                  ? "no cells"
                  : range + ", " + std::to_string(s.cells) + (s.cells == 1 ? " cell" : " cells"))
          << ")";
    } else if (!s.graphSummary.empty()) {
      out << "  (" << PlainText(s.graphSummary) << ")";
    }
    out << '\n';
  }
}

// The verbose line of a notebook read.
std::string SummaryLine(const Input &in, const ReadResult &r, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f s", seconds);
  return in.name + ": " + Count(r.outcome.sheets, "sheet") + ", " +
         Count(r.outcome.graphs, "graph") + ", " + Count(r.outcome.cells, "cell") + ", " +
         Count(r.bytes, "byte") + ", " + time;
}

// Where a notebook's output goes: stdout and stderr, or its own buffers.
struct Streams {
  std::ostream &out;
  std::ostream &err;
  // Straight to stdout: the headings written so far, for the blank line
  // between two notebooks' outputs (nullptr: written as they are put in order).
  const size_t *headings = nullptr;
};

// The reading's result once the writers have ended: its exit code, with its
// lines on stderr.
int Finish(const Options &o, const Input &in, ReadResult *r, const Outputs &outputs,
           const Streams &s) {
  if (!r->outcome.opened || r->status == ReadStatus::kUnreadable) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  s.out.flush();
  if (!s.out) {
    SetOutputFailed(StreamFailure(s.out), r);
  }
  if (r->status == ReadStatus::kOutputFailed) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  const bool notes = !o.quiet && !o.trace;
  const uint64_t undefined = r->outcome.undefinedBytes;
  if (notes && undefined != 0) {
    Say(in.name + ": " + Count(undefined, "byte") + " of text not defined in " + o.encoding +
            ", shown as U+FFFD",
        s.err);
  }
  for (const Writer *w : outputs.writers) {
    const std::string notice = notes ? w->Notice() : std::string();
    for (size_t at = 0, stop = 0; at < notice.size(); at = stop + 1) {
      stop = std::min(notice.find('\n', at), notice.size());
      Say(in.name + ": " + notice.substr(at, stop - at), s.err);
    }
  }
  if (r->status != ReadStatus::kComplete) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  for (const FormOutput &output : o.outputs) {
    if (notes && output.form->graphsOnly && r->outcome.graphs == 0) {
      Say(in.name + ": the notebook has no graph sections; " + output.form->option + " " +
              output.path + " has no picture of it",
          s.err);
    }
  }
  if (notes && o.form->firstSheetOnly && o.outputDir.empty() && !outputs.selection &&
      r->outcome.sheets > 1) {
    Say(in.name + ": " + std::to_string(r->outcome.sheets) +
            " sheets; stdout holds the first only (--output DIR writes them all, --sheet picks "
            "one)",
        s.err);
  }
  return kExitOk;
}

// The line that ends a heading: CSV ends its lines with CRLF.
const char *HeadingEnd(const Options &o) {
  return o.list ? "\n" : o.form->lineEnd;
}

// The line before each notebook's output when several share stdout (the
// blank line between two notebooks' outputs is written as they are put in
// order).
void Heading(const Options &o, Input *in, const Streams &s) {
  if (s.headings != nullptr && *s.headings > 0) {
    s.out << HeadingEnd(o);
  }
  s.out << "==> " << PlainText(in->name) << " <==" << HeadingEnd(o);
  in->headed = true;
}

// When a notebook was made, for the workbook's creation time: the time
// SOURCE_DATE_EPOCH gives (seconds since 1970), else the file's modification
// time; -1 (the time of writing) for standard input without it.
int64_t CreatedTime(const Input &in) {
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != 0 && std::strlen(epoch) < 19 &&
      std::strspn(epoch, "0123456789") == std::strlen(epoch)) {
    return std::strtoll(epoch, nullptr, 10);
  }
  struct stat info {};
  if (in.fd < 0 && stat(in.name.c_str(), &info) == 0) {
    return static_cast<int64_t>(info.st_mtime);
  }
  return -1;
}

// How the options read a notebook.
ReadOptions ReadOptionsOf(const Options &o, const Input &in, bool several) {
  ReadOptions options;
  options.request.firstColumn = static_cast<uint16_t>(o.firstColumn);
  options.request.lastColumn = static_cast<uint16_t>(o.lastColumn);
  options.request.pauseEvery = o.pause;
  options.request.codePage = o.encoding;
  options.fileIdGiven = o.fileId.has_value();
  options.request.fileId = o.fileId.value_or(0);
  options.info.title = in.fd >= 0 ? "stdin" : BaseName(in.name);
  options.info.source = in.name;
  options.info.values = o.values;
  options.info.wide = o.wide;
  options.info.escapeFormulas = o.escapeFormulas;
  options.info.created = CreatedTime(in);
  // The trace shows the library's calls for whatever file it is given; the
  // other forms refuse what is no notebook of a version the library reads,
  // and with --strict also a notebook that was cut short. Without those,
  // and where the reading may take threads, the notebook's head decides and
  // its records are checked beside the reading.
  options.admit = o.trace ? Admit::kAnyFile : o.strict ? Admit::kWhole : Admit::kNotebooks;
  options.checkBeside = !o.trace && !o.strict && !o.checkResume && ReadsOnThreads(o, several);
  return options;
}

// The manifest's status of a reading.
const char *ManifestStatus(ReadStatus status) {
  switch (status) {
    case ReadStatus::kComplete:
    case ReadStatus::kStopped:
      return "complete";
    case ReadStatus::kIncomplete:
      return "incomplete";
    case ReadStatus::kRefused:
    case ReadStatus::kNotANotebook:
    case ReadStatus::kUnsupportedVersion:
      return "refused";
    case ReadStatus::kUnreadable:
    case ReadStatus::kOutOfMemory:
    case ReadStatus::kOutputFailed:
      break;
  }
  return "failed";
}

// Whether a file found below a folder is passed over: no notebook, or
// unreadable; it does not weigh on the run's exit status.
bool PassedOver(const Input &in, ReadStatus status) {
  return in.found &&
         (status == ReadStatus::kNotANotebook || status == ReadStatus::kUnsupportedVersion ||
          status == ReadStatus::kUnreadable);
}

// What the manifest says of a reading.
void Account(const Input &in, const ReadResult &r, ManifestEntry *e) {
  e->status = ManifestStatus(r.status);
  e->reason = StatusName(r.status);
  e->skipped = PassedOver(in, r.status);
  e->message = r.message;
  e->version = r.check.version;
  e->sheets = r.outcome.sheets;
  e->graphs = r.outcome.graphs;
  e->cells = r.outcome.cells;
}

// Reads one notebook of the run as the options ask; its exit code, with what
// the manifest says of it in in->entry.
int ViewOne(const Options &o, Input *in, const FilterApi &api, bool several, const Streams &s) {
  ManifestEntry &entry = in->entry;
  entry.file = in->name;
  if (!in->problem.empty()) {
    entry.status = "failed";
    entry.reason = StatusName(ReadStatus::kUnreadable);
    entry.skipped = in->found;
    entry.message = in->name + ": " + in->problem;
    return Fail(kExitFile, entry.message, s.err);
  }
  const Source source = in->fd >= 0 ? Source::Descriptor(in->fd, in->name) : Source::Path(in->name);
  const ReadOptions options = ReadOptionsOf(o, *in, several);
  const ReadResult checked = CheckSource(source, options);
  if (checked.status != ReadStatus::kComplete) {
    Account(*in, checked, &entry);
    return Fail(ExitCodeOf(checked.status), checked.message, s.err);
  }
  if (o.checkResume) {
    const int code = CheckResumeOf(o, *in, api, checked.fileId, s.out);
    s.out.flush();
    return s.out ? code : Worse(code, Fail(kExitFile, StreamFailure(s.out), s.err));
  }
  const auto start = std::chrono::steady_clock::now();
  // A first reading lists the sections, for --list and to find those that
  // --sheet and --graph name before anything is written.
  std::vector<bool> picked;
  const bool picks = !o.sheets.empty() || !o.graphs.empty();
  if (o.list || picks) {
    SectionLister lister;
    ReadOptions listing = options;
    listing.checkBeside = false;
    // The listing says where a notebook cut short ends: its records are
    // checked before it, where the reading checks them beside itself.
    const ReadResult listChecked = options.checkBeside ? CheckSource(source, listing) : checked;
    if (listChecked.status != ReadStatus::kComplete) {
      Account(*in, listChecked, &entry);
      return Fail(ExitCodeOf(listChecked.status), listChecked.message, s.err);
    }
    const ReadResult listed = ReadChecked(api, source, listing, listChecked, {&lister});
    if (!listed.outcome.opened || listed.status == ReadStatus::kUnreadable) {
      Account(*in, listed, &entry);
      return Fail(ExitCodeOf(listed.status), listed.message, s.err);
    }
    if (o.list) {
      if (several) {
        Heading(o, in, s);
      }
      PrintSections(lister.sections(), s.out);
      Account(*in, listed, &entry);
      s.out.flush();
      if (!s.out) {
        return Fail(kExitFile, StreamFailure(s.out), s.err);
      }
      // A notebook cut short lists what could be read, and says where it ends.
      if (listed.status != ReadStatus::kComplete && listed.status != ReadStatus::kStopped) {
        return Fail(ExitCodeOf(listed.status), listed.message, s.err);
      }
      return kExitOk;
    }
    std::string error;
    if (!PickSections(lister.sections(), o.sheets, o.graphs, &picked, &error)) {
      entry.status = "failed";
      entry.reason = "usage";
      entry.message = in->name + ": " + error;
      return Fail(kExitUsage, entry.message, s.err);
    }
  }
  // JSON of several notebooks is JSON Lines, each document naming its file;
  // the cell listing's lines name it too.
  const std::string form = o.form->name;
  const bool named = !o.trace && o.outputDir.empty() &&
                     ((form == "json" && several) || (form == "cells" && (several || o.withFile)));
  std::unique_ptr<NamedJsonBuffer> namer;
  std::unique_ptr<std::ostream> namedOut;
  if (named) {
    namer = std::make_unique<NamedJsonBuffer>(
        s.out, JsonPath(in->name), form == "json" ? NamedJson::kDocument : NamedJson::kLines);
    namedOut = std::make_unique<std::ostream>(namer.get());
  }
  std::ostream &formOut = named ? *namedOut : s.out;
  Outputs outputs;
  if (std::string error =
          BuildOutputs(o, *in, several, formOut, picks ? &picked : nullptr, &outputs);
      !error.empty()) {
    entry.status = "failed";
    entry.reason = StatusName(ReadStatus::kOutputFailed);
    entry.message = error;
    return Fail(kExitFile, error, s.err);
  }
  const bool headed = several && !o.trace && o.outputDir.empty() && o.form->headed;
  if (headed) {
    Heading(o, in, s);
  }
  ReadResult r = ReadChecked(api, source, options, checked, outputs.writers);
  if (namer) {
    namer->Finish();
  }
  // The files take their places once the notebook was read into them.
  if (r.outcome.opened && r.status != ReadStatus::kOutputFailed) {
    if (std::string failure = CommitOutputs(&outputs); !failure.empty()) {
      SetOutputFailed(failure, &r);
    }
  }
  int code = Finish(o, *in, &r, outputs, s);
  Account(*in, r, &entry);
  entry.message = r.message;
  if (o.verbose && r.outcome.opened) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Say(SummaryLine(*in, r, took.count()), s.err);
  }
  return code;
}

// The files a notebook's reading wrote, with their sizes and digests.
void AccountOutputs(const Options &o, const Input &in, ManifestEntry *e) {
  if (!o.outputDir.empty()) {
    AddFolderOutputs(o.outputDir + "/" + in.folder, &e->outputs);
  }
  for (const FormOutput &output : o.outputs) {
    if (output.form->place == FormPlace::kFolder) {
      AddFolderOutputs(output.path + "/" + in.folder, &e->outputs);
    } else if (output.path != "-") {
      AddFileOutput(FileFormFolder(output) ? FileFormPath(output, in) : output.path, &e->outputs);
    }
  }
}

// The inputs of the run, each with its folder in the output layout.
std::vector<Input> InputsOf(const Options &o, std::ostream &err) {
  WalkOptions walking;
  walking.recursive = o.recursive;
  walking.follow = o.follow;
  walking.include = o.include;
  walking.exclude = o.exclude;
  Walk walk = WalkInputs(o.notebooks, walking);
  if (!o.quiet) {
    for (const std::string &line : walk.passed) {
      Say(line, err);
    }
  }
  std::vector<Input> inputs(walk.inputs.size());
  OutputLayout layout = StartLayout();
  for (size_t i = 0; i < inputs.size(); ++i) {
    Input &in = inputs[i];
    in.name = walk.inputs[i].path;
    in.found = walk.inputs[i].found;
    in.problem = walk.inputs[i].problem;
    in.folder = PlaceNotebook(walk.inputs[i].relative, &layout);
  }
  return inputs;
}

// Why the run's inputs do not go with its options, or "".
std::string CheckInputs(const Options &o, size_t count) {
  if (count > 1 && std::string(o.form->name) == "html" && o.outputDir.empty() && !o.list &&
      !o.trace && !o.checkResume) {
    return "--format html makes the page of one notebook, and " + std::to_string(count) +
           " are given (--format json writes several, a line each)";
  }
  for (const FormOutput &output : o.outputs) {
    if (count > 1 && output.form->place == FormPlace::kFile && !FileFormFolder(output)) {
      return std::string(output.form->option) +
             " FILE takes one notebook (a folder, existing or ending in /, takes one a notebook)";
    }
  }
  return {};
}

// The outputs checked before anything is read: none replaces an input or
// another output (else a usage error), every file's folder is there and
// every folder replaced holds only what conversions write (else a file
// error). kExitOk, or the exit code with its line said.
int CheckOutputPlaces(const Options &o, const std::vector<Input> &inputs) {
  std::vector<Destination> destinations;
  std::vector<std::string> names;
  for (const Input &in : inputs) {
    names.push_back(in.name);
    if (!o.outputDir.empty()) {
      destinations.push_back({"--output", o.outputDir + "/" + in.folder, true});
    }
    for (const FormOutput &output : o.outputs) {
      const bool folder = output.form->place == FormPlace::kFolder;
      if (folder) {
        destinations.push_back({output.form->option, output.path + "/" + in.folder, true});
      } else if (output.path != "-" && !FileFormFolder(output)) {
        destinations.push_back({output.form->option, output.path, false});
      }
    }
  }
  if (std::string error = CheckDestinations(destinations, names); !error.empty()) {
    return Fail(kExitUsage, error);
  }
  for (const Destination &d : destinations) {
    const std::string error =
        d.folder ? CheckReplaceable(d.path, ConversionFileName) : CheckFolderOf(d.path);
    if (!error.empty()) {
      return Fail(kExitFile, error);
    }
  }
  return kExitOk;
}

int View(Options o) {
  std::vector<Input> inputs = InputsOf(o, std::cerr);
  if (const std::string error = CheckInputs(o, inputs.size()); !error.empty()) {
    Say(error + " (qpwview --help lists the options)");
    return kExitUsage;
  }
  if (const int code = CheckOutputPlaces(o, inputs); code != kExitOk) {
    return code;
  }
  FILE *standardInput = nullptr;
  for (Input &in : inputs) {
    if (in.name == "-") {
      std::string error;
      standardInput = CopyStandardInput(o.maxInput, o.trace, &error);
      if (standardInput == nullptr) {
        return Fail(kExitFile, "-: " + error);
      }
      in.fd = fileno(standardInput);
    }
  }
  if (o.jobs == 0) {
    o.jobs = std::max(1u, std::thread::hardware_concurrency());
  }
  const bool several = inputs.size() > 1;
  if (!several || o.trace || o.checkResume) {
    o.jobs = 1;
  }
  const bool manifest = !o.report.empty() || !o.outputDir.empty();
  FilterApi api;
  int worst = LoadLibrary(o, &api);
  ManifestTotals totals;
  if (worst == kExitOk) {
    size_t headings = 0;
    const bool direct = o.jobs == 1;
    auto ours = [&o](size_t i) { return o.partCount == 0 || i % o.partCount == o.part - 1; };
    auto work = [&](size_t i) {
      Input &in = inputs[i];
      if (!ours(i)) {
        return;
      }
      if (direct) {
        in.code = ViewOne(o, &in, api, several, Streams{std::cout, std::cerr, &headings});
      } else {
        in.out = std::make_unique<SpillBuffer>();
        in.err = std::make_unique<SpillBuffer>();
        std::ostream out(in.out.get());
        std::ostream err(in.err.get());
        in.code = ViewOne(o, &in, api, several, Streams{out, err});
        out.flush();
        err.flush();
      }
      if (manifest) {
        DigestInput(in.fd >= 0 ? "/dev/fd/" + std::to_string(in.fd) : in.name, &in.entry);
        AccountOutputs(o, in, &in.entry);
        in.entry.folder = o.outputDir.empty() && o.outputs.empty() ? std::string() : in.folder;
        in.entry.exitCode = in.code;
      }
    };
    auto deliver = [&](size_t i) {
      Input &in = inputs[i];
      if (!ours(i)) {
        return;
      }
      if (!direct) {
        if (in.headed && headings > 0) {
          std::cout << HeadingEnd(o);
        }
        in.out->CopyTo(std::cout);
        std::cout.flush();
        in.err->CopyTo(std::cerr);
        in.out.reset();
        in.err.reset();
      }
      headings += in.headed ? 1 : 0;
      if (!in.entry.skipped) {
        worst = Worse(worst, in.code);
      }
      if (manifest) {
        AddToTotals(in.entry, &totals);
      }
    };
    RunInOrder(inputs.size(), o.jobs, 4 * size_t{o.jobs}, work, deliver);
  }
  if (standardInput != nullptr) {
    std::fclose(standardInput);
  }
  if (manifest && worst != kExitLibrary) {
    totals.exitCode = worst;
    std::vector<const ManifestEntry *> accounted;
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (o.partCount == 0 || i % o.partCount == o.part - 1) {
        accounted.push_back(&inputs[i].entry);
      }
    }
    std::vector<std::string> paths;
    if (!o.outputDir.empty() && o.partCount == 0) {
      MakeFolders(o.outputDir);
      paths.push_back(o.outputDir + "/" + kManifestName);
    }
    if (!o.report.empty()) {
      paths.push_back(o.report);
    }
    for (const std::string &path : paths) {
      if (const std::string failure = WriteManifest(path, accounted, totals); !failure.empty()) {
        worst = Worse(worst, Fail(kExitFile, failure));
      }
    }
  }
  return worst;
}

}  // namespace
}  // namespace qpwhost

// Writes what is on stdout for --help and --version: exit 0 once it is all
// there, else 2.
int Print(const std::string &text, qpwhost::StandardOutput *standardOutput) {
  using namespace qpwhost;
  std::cout << text;
  const std::string failure = FlushStandardOutput(standardOutput);
  return failure.empty() ? kExitOk : Fail(kExitFile, failure);
}

int main(int argc, char **argv) {
  using namespace qpwhost;
  std::ios::sync_with_stdio(false);
  FitArenasToAddressSpace();
  HoldStandardDescriptors();
  RemoveOnSignals();
  Options options;
  std::string error;
  if (!ParseOptions(argc - 1, argv + 1, &options, &error)) {
    Say(error + " (qpwview --help lists the options)");
    return kExitUsage;
  }
  // On a terminal the text forms show control characters escaped.
  StandardOutput standardOutput;
  const bool textual = options.list || options.checkResume || options.help || options.version ||
                       (!options.trace && options.form->headed);
  UseStandardOutput(textual, &standardOutput);
  if (options.help) {
    return Print(UsageText(), &standardOutput);
  }
  if (options.version) {
    return Print(std::string("qpwview ") + QPWVIEW_VERSION + "\n", &standardOutput);
  }
  // What cannot be allocated ends the run with one line, never an abort.
  int code = kExitOk;
  try {
    code = View(options);
  } catch (const std::bad_alloc &) {
    std::cout.flush();
    std::cerr << "qpwview: out of memory\n";
    code = kExitRefused;
  }
  // What is still held for stdout; a failure a notebook said is not said again.
  if (std::string failure = FlushStandardOutput(&standardOutput); !failure.empty()) {
    code = code == kExitFile ? code : Worse(code, Fail(kExitFile, failure));
  }
  return code;
}
