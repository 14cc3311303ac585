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
#include "host/cli/options.h"
#include "host/library/library_path.h"
#include "host/qpwhost.h"
#include "host/read/read_from.h"
#include "host/session/session.h"
#include "host/show/escape.h"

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

int Fail(int code, const std::string &message) {
  std::cerr << "qpwview: " << message << '\n';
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

// One notebook of the command line.
struct Input {
  std::string name;    // as given: "-" is standard input
  int fd = -1;         // standard input's copy; -1 for a named file
  std::string folder;  // with several notebooks: its own folder under --output and --svg
};

// The folder of a notebook: its file name without the extension, from the
// name given on the command line (never from notebook text).
std::string FolderStem(const std::string &name) {
  if (name == "-") {
    return "stdin";
  }
  std::string base = BaseName(name);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot != 0) {
    base.erase(dot);
  }
  return base.empty() || base == "." || base == ".." ? "notebook" : base;
}

// The inputs, each with a folder of its own: a name that is taken gets
// "-2", "-3" after it.
std::vector<Input> InputsOf(const Options &o) {
  std::vector<Input> inputs;
  std::map<std::string, bool> used;
  for (const std::string &name : o.notebooks) {
    Input in;
    in.name = name;
    const std::string stem = FolderStem(name);
    in.folder = stem;
    for (int k = 2; used[in.folder]; ++k) {
      in.folder = stem + "-" + std::to_string(k);
    }
    used[in.folder] = true;
    inputs.push_back(in);
  }
  return inputs;
}

// Standard input copied into an anonymous temporary file, which the library
// can seek in; nullptr with *error when it cannot be made.
FILE *CopyStandardInput(std::string *error) {
  FILE *copy = std::tmpfile();
  if (copy == nullptr) {
    *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return nullptr;
  }
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (std::fwrite(buffer, 1, n, copy) != n) {
      break;
    }
  }
  if (std::ferror(stdin) || std::ferror(copy) || std::fflush(copy) != 0) {
    *error = std::string("cannot be copied to a temporary file: ") + std::strerror(errno);
    std::fclose(copy);
    return nullptr;
  }
  return copy;
}

int CheckResumeOf(const Options &o, const Input &in, const FilterApi &api, uint32_t fileId) {
  ResumeCheck check = CheckResume(api, in.name, fileId, static_cast<uint16_t>(o.firstColumn),
                                  static_cast<uint16_t>(o.lastColumn));
  if (!check.problem.empty()) {
    return Fail(kExitRefused, in.name + ": " + check.problem);
  }
  if (!check.difference.empty()) {
    return Fail(kExitResumeDiffers, in.name + ": resumed reading differs: " + check.difference);
  }
  std::cout << "check-resume: " << in.name << ": " << check.positions << " positions saved (of "
            << check.breaks << " breaks), " << check.restores
            << " restores into the same and a new block, each identical to the straight read ("
            << check.calls << " calls)\n";
  return kExitOk;
}

// The writers the options ask for, and the files they write to.
struct Outputs {
  // Destroyed after the writers that write to them.
  std::vector<std::unique_ptr<std::ofstream>> files;
  std::vector<std::unique_ptr<Writer>> owned;
  // Destroyed before the writers it passes on to.
  std::unique_ptr<Writer> background;
  std::vector<Writer *> writers;
  std::unique_ptr<SectionSelection> selection;
};

// `dir` for one notebook, or its own folder in `dir` when there are several.
std::string DirectoryOf(const std::string &dir, const Input &in, bool several) {
  if (!several) {
    return dir;
  }
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    return dir;  // the writer names the failure
  }
  return dir + "/" + in.folder;
}

// Whether a notebook's reading takes threads of its own beside it: where the
// machine runs two at once, and no picture is drawn. The picture libraries
// start threads of their own and end the program when they cannot (as under
// a cap on memory, which every thread's stack and heap count against).
bool ReadsOnThreads(const Options &o) {
  return std::thread::hardware_concurrency() > 1 && !DrawsPictures(o);
}

std::string BuildOutputs(const Options &o, const Input &in, bool several,
                         const std::vector<bool> *picked, Outputs *out) {
  auto add = [out](std::unique_ptr<Writer> w) {
    out->writers.push_back(w.get());
    out->owned.push_back(std::move(w));
  };
  if (o.trace) {
    add(MakeTraceWriter(std::cout));
    return {};
  }
  FormSettings settings;
  settings.pngScale = o.pngScale;
  settings.xlsxGraphs = o.xlsxGraphs;
  bool stdoutTaken = false;
  for (const FormOutput &output : o.outputs) {
    const OutputForm &f = *output.form;
    if (f.place == FormPlace::kFolder) {
      add(f.folder(DirectoryOf(output.path, in, several), settings));
    } else if (f.dashIsStdout && output.path == "-") {
      add(f.stream(std::cout, settings));
      stdoutTaken = true;
    } else {
      out->files.push_back(
          std::make_unique<std::ofstream>(output.path, std::ios::binary | std::ios::trunc));
      if (!*out->files.back()) {
        return output.path + ": cannot be written";
      }
      add(f.stream(*out->files.back(), settings));
    }
  }
  if (!stdoutTaken) {
    add(o.outputDir.empty() ? o.form->stream(std::cout, settings)
                            : o.form->folder(DirectoryOf(o.outputDir, in, several), settings));
    // A streamed form writes on a thread of its own while the reading goes on.
    Writer *form = out->writers.back();
    if (!form->NeedsMeasure() && !form->SeesCalls() && ReadsOnThreads(o)) {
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
void PrintSections(const std::vector<SectionEntry> &sections) {
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionEntry &s = sections[i];
    std::cout << i + 1 << "  " << (s.graph ? "graph" : "sheet") << "  "
              << PlainText(SectionLabel(s.graph, s.name, s.number));
    if (!s.graph) {
      const std::string range = UsedRange(s);
      std::cout << "  ("
                << (range.empty() ? "no cells"
                                  : range + ", " + std::to_string(s.cells) +
                                        (s.cells == 1 ? " cell" : " cells"))
                << ")";
    } else if (!s.graphSummary.empty()) {
      std::cout << "  (" << PlainText(s.graphSummary) << ")";
    }
    std::cout << '\n';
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

// The reading's result once the writers have ended: its exit code, with its
// lines on stderr.
int Finish(const Options &o, const Input &in, ReadResult *r, const Outputs &outputs) {
  if (!r->outcome.opened || r->status == ReadStatus::kUnreadable) {
    return Fail(ExitCodeOf(r->status), r->message);
  }
  std::cout.flush();
  if (!std::cout) {
    SetOutputFailed("the output cannot be written", r);
  }
  if (r->status == ReadStatus::kOutputFailed) {
    return Fail(ExitCodeOf(r->status), r->message);
  }
  const bool notes = !o.quiet && !o.trace;
  const uint64_t undefined = r->outcome.undefinedBytes;
  if (notes && undefined != 0) {
    std::cerr << "qpwview: " << in.name << ": " << undefined
              << (undefined == 1 ? " byte" : " bytes") << " of text not defined in " << o.encoding
              << ", shown as U+FFFD\n";
  }
  for (const Writer *w : outputs.writers) {
    const std::string notice = notes ? w->Notice() : std::string();
    for (size_t at = 0, stop = 0; at < notice.size(); at = stop + 1) {
      stop = std::min(notice.find('\n', at), notice.size());
      std::cerr << "qpwview: " << in.name << ": " << notice.substr(at, stop - at) << '\n';
    }
  }
  if (r->status != ReadStatus::kComplete) {
    return Fail(ExitCodeOf(r->status), r->message);
  }
  for (const FormOutput &output : o.outputs) {
    if (notes && output.form->graphsOnly && r->outcome.graphs == 0) {
      std::cerr << "qpwview: " << in.name << ": the notebook has no graph sections; "
                << output.form->option << " " << output.path << " has no picture of it\n";
    }
  }
  if (notes && o.form->firstSheetOnly && o.outputDir.empty() && !outputs.selection &&
      r->outcome.sheets > 1) {
    std::cerr << "qpwview: " << in.name << ": " << r->outcome.sheets
              << " sheets; stdout holds the first only (--output DIR writes them all, "
                 "--sheet picks one)\n";
  }
  return kExitOk;
}

// The line before each notebook's output when several share stdout, after a
// blank line from the second on; CSV ends its lines with CRLF.
void Heading(const Input &in, const Options &o, size_t *headings) {
  const char *end = o.list ? "\n" : o.form->lineEnd;
  std::cout << (*headings == 0 ? "" : end) << "==> " << PlainText(in.name) << " <==" << end;
  ++*headings;
}

// How the options read a notebook.
ReadOptions ReadOptionsOf(const Options &o, const Input &in) {
  ReadOptions options;
  options.request.firstColumn = static_cast<uint16_t>(o.firstColumn);
  options.request.lastColumn = static_cast<uint16_t>(o.lastColumn);
  options.request.pauseEvery = o.pause;
  options.request.codePage = o.encoding;
  options.fileIdGiven = o.fileId.has_value();
  options.request.fileId = o.fileId.value_or(0);
  options.info.title = in.fd >= 0 ? "stdin" : BaseName(in.name);
  options.info.values = o.values;
  options.info.wide = o.wide;
  // The trace shows the library's calls for whatever file it is given; the
  // other forms refuse what is no notebook of a version the library reads,
  // and with --strict also a notebook that was cut short. Without those,
  // and where the reading may take threads, the notebook's head decides and
  // its records are checked beside the reading.
  options.admit = o.trace ? Admit::kAnyFile : o.strict ? Admit::kWhole : Admit::kNotebooks;
  options.checkBeside = !o.trace && !o.strict && !o.checkResume && ReadsOnThreads(o);
  return options;
}

// Reads one notebook of the command line as the options ask.
int ViewOne(const Options &o, const Input &in, const FilterApi &api, bool several,
            size_t *headings) {
  const Source source = in.fd >= 0 ? Source::Descriptor(in.fd, in.name) : Source::Path(in.name);
  const ReadOptions options = ReadOptionsOf(o, in);
  const ReadResult checked = CheckSource(source, options);
  if (checked.status != ReadStatus::kComplete) {
    return Fail(ExitCodeOf(checked.status), checked.message);
  }
  if (o.checkResume) {
    return CheckResumeOf(o, in, api, checked.fileId);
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
    const ReadResult listed = ReadChecked(api, source, listing, checked, {&lister});
    if (!listed.outcome.opened || listed.status == ReadStatus::kUnreadable) {
      return Fail(ExitCodeOf(listed.status), listed.message);
    }
    if (o.list) {
      if (several) {
        Heading(in, o, headings);
      }
      PrintSections(lister.sections());
      return kExitOk;
    }
    std::string error;
    if (!PickSections(lister.sections(), o.sheets, o.graphs, &picked, &error)) {
      return Fail(kExitUsage, in.name + ": " + error);
    }
  }
  Outputs outputs;
  if (std::string error = BuildOutputs(o, in, several, picks ? &picked : nullptr, &outputs);
      !error.empty()) {
    return Fail(kExitFile, error);
  }
  const bool headed = several && !o.trace && o.outputDir.empty() && o.form->headed;
  if (headed) {
    Heading(in, o, headings);
  }
  ReadResult r = ReadChecked(api, source, options, checked, outputs.writers);
  int code = Finish(o, in, &r, outputs);
  if (o.verbose && r.outcome.opened) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cerr << "qpwview: " << SummaryLine(in, r, took.count()) << '\n';
  }
  return code;
}

int View(const Options &o) {
  std::vector<Input> inputs = InputsOf(o);
  FILE *standardInput = nullptr;
  for (Input &in : inputs) {
    if (in.name == "-") {
      std::string error;
      standardInput = CopyStandardInput(&error);
      if (standardInput == nullptr) {
        return Fail(kExitFile, "-: " + error);
      }
      in.fd = fileno(standardInput);
    }
  }
  FilterApi api;
  int worst = LoadLibrary(o, &api);
  if (worst == kExitOk) {
    size_t headings = 0;
    for (const Input &in : inputs) {
      worst = Worse(worst, ViewOne(o, in, api, inputs.size() > 1, &headings));
    }
  }
  if (standardInput != nullptr) {
    std::fclose(standardInput);
  }
  return worst;
}

}  // namespace
}  // namespace qpwhost

int main(int argc, char **argv) {
  using namespace qpwhost;
  std::ios::sync_with_stdio(false);
  Options options;
  std::string error;
  if (!ParseOptions(argc - 1, argv + 1, &options, &error)) {
    std::cerr << "qpwview: " << error << " (qpwview --help lists the options)\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << UsageText();
    return kExitOk;
  }
  if (options.version) {
    std::cout << "qpwview " << QPWVIEW_VERSION << '\n';
    return kExitOk;
  }
  // What cannot be allocated ends the run with one line, never an abort.
  try {
    return View(options);
  } catch (const std::bad_alloc &) {
    std::cout.flush();
    std::cerr << "qpwview: out of memory\n";
    return kExitRefused;
  }
}
