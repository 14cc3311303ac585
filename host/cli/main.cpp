// qpwview: shows a notebook of "Quattro Pro for Windows" through the filter
// library, loaded with dlopen, as text, CSV, JSON or HTML; traces its calls;
// checks that its reading resumes from saved positions.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "host/check/check_resume.h"
#include "host/cli/options.h"
#include "host/qpwhost.h"
#include "host/session/library_path.h"
#include "host/session/session.h"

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

int Fail(int code, const std::string &message) {
  std::cerr << "qpwview: " << message << '\n';
  return code;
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

int CheckResumeOf(const Options &o, const FilterApi &api, uint32_t fileId) {
  ResumeCheck check = CheckResume(api, o.notebook, fileId, static_cast<uint16_t>(o.firstColumn),
                                  static_cast<uint16_t>(o.lastColumn));
  if (!check.problem.empty()) {
    return Fail(kExitRefused, o.notebook + ": " + check.problem);
  }
  if (!check.difference.empty()) {
    return Fail(kExitResumeDiffers, o.notebook + ": resumed reading differs: " + check.difference);
  }
  std::cout << "check-resume: " << o.notebook << ": " << check.positions << " positions saved (of "
            << check.breaks << " breaks), " << check.restores
            << " restores into the same and a new block, each identical to the straight read ("
            << check.calls << " calls)\n";
  return kExitOk;
}

// The writers the options ask for, and the files they write to.
struct Outputs {
  std::vector<std::unique_ptr<Writer>> owned;
  std::ofstream htmlFile;
  std::vector<Writer *> writers;
  std::unique_ptr<SheetSelection> selection;
};

std::string BuildOutputs(const Options &o, Outputs *out) {
  auto add = [out](std::unique_ptr<Writer> w) {
    out->writers.push_back(w.get());
    out->owned.push_back(std::move(w));
  };
  if (o.trace) {
    add(MakeTraceWriter(std::cout));
    return {};
  }
  if (!o.svgDir.empty()) {
    add(MakeSvgFilesWriter(o.svgDir));
  }
  if (!o.htmlFile.empty()) {
    out->htmlFile.open(o.htmlFile, std::ios::binary | std::ios::trunc);
    if (!out->htmlFile) {
      return o.htmlFile + ": cannot be written";
    }
    add(MakeHtmlWriter(out->htmlFile));
  }
  if (o.form == "csv" && !o.outputDir.empty()) {
    add(MakeCsvFilesWriter(o.outputDir));
  } else {
    add(FindStreamForm(o.form)->make(std::cout));
  }
  if (!o.sheet.empty()) {
    out->selection = std::make_unique<SheetSelection>(o.sheet, out->writers);
    out->writers.assign(1, out->selection.get());
  }
  return {};
}

// One reading of the notebook into the outputs.
struct Reading {
  ReadOutcome outcome;
  std::string readError;
};

Reading ReadInto(const Options &o, const FilterApi &api, uint32_t fileId,
                 const std::vector<Writer *> &writers) {
  Reading reading;
  FdFile file;
  if (!OpenFdFile(o.notebook.c_str(), &file, &reading.readError)) {
    return reading;
  }
  ReadRequest request;
  request.fileId = fileId;
  request.firstColumn = static_cast<uint16_t>(o.firstColumn);
  request.lastColumn = static_cast<uint16_t>(o.lastColumn);
  request.pauseEvery = o.pause;
  request.fileSize = FdFileSize(file);
  NotebookInfo info;
  info.title = BaseName(o.notebook);
  reading.outcome = ReadNotebook(api, &file.host, request, info, writers);
  reading.readError = FdFileError(file);
  CloseFdFile(&file);
  return reading;
}

int View(const Options &o) {
  // The trace shows the library's calls for whatever file it is given; the
  // other forms refuse what is no notebook of a version the library reads,
  // and with --strict also a notebook that was cut short.
  FileCheck check = CheckNotebookFile(o.notebook);
  const bool unreadable =
      check.problem == FileProblem::kMissing || check.problem == FileProblem::kCannotOpen ||
      check.problem == FileProblem::kDirectory || check.problem == FileProblem::kNotRegular ||
      check.problem == FileProblem::kCannotRead;
  const bool refused =
      o.trace ? unreadable : !Readable(check) || (o.strict && check.problem != FileProblem::kNone);
  if (refused) {
    return Fail(kExitFile, o.notebook + ": " + check.cause);
  }
  uint32_t fileId = o.fileId ? *o.fileId : DefaultFileId(check.version);
  FilterApi api;
  if (int code = LoadLibrary(o, &api); code != kExitOk) {
    return code;
  }
  if (o.checkResume) {
    return CheckResumeOf(o, api, fileId);
  }
  Outputs outputs;
  if (std::string error = BuildOutputs(o, &outputs); !error.empty()) {
    return Fail(kExitFile, error);
  }
  Reading reading = ReadInto(o, api, fileId, outputs.writers);
  if (outputs.selection && !outputs.selection->found() && outputs.selection->caseMatch() != 0 &&
      reading.readError.empty() && reading.outcome.opened) {
    Options byNumber = o;
    byNumber.sheet = std::to_string(outputs.selection->caseMatch());
    outputs = Outputs{};
    BuildOutputs(byNumber, &outputs);
    reading = ReadInto(byNumber, api, fileId, outputs.writers);
  }
  const ReadOutcome &r = reading.outcome;
  if (!reading.readError.empty()) {
    return Fail(kExitFile, o.notebook + ": " + reading.readError);
  }
  if (!r.opened) {
    return Fail(kExitRefused, o.notebook + ": " + r.refusal);
  }
  if (outputs.selection && !outputs.selection->found()) {
    return Fail(kExitUsage, o.notebook + ": " + outputs.selection->NotFound());
  }
  const bool truncated = check.problem != FileProblem::kNone;
  ReadEnd end;
  end.complete = r.refusal.empty() && r.sectionFault.empty() && !truncated;
  if (!end.complete) {
    end.reason = !r.refusal.empty() ? r.refusal : IncompleteLine(o.notebook, check, r);
  }
  std::string failure = EndNotebook(end, outputs.writers);
  std::cout.flush();
  if (failure.empty() && !std::cout) {
    failure = "the output cannot be written";
  }
  if (!failure.empty()) {
    return Fail(kExitFile, failure);
  }
  if (!r.refusal.empty()) {
    return Fail(kExitRefused, o.notebook + ": " + r.refusal);
  }
  if (!end.complete) {
    return Fail(kExitIncomplete, end.reason);
  }
  if (o.form == "csv" && o.outputDir.empty() && o.sheet.empty() && r.sheets > 1) {
    std::cerr << "qpwview: " << o.notebook << ": " << r.sheets
              << " sheets; stdout holds the first only (--output DIR writes them all, "
                 "--sheet picks one)\n";
  }
  return kExitOk;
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
    std::cerr << "qpwview: " << options.notebook << ": out of memory\n";
    return kExitRefused;
  }
}
