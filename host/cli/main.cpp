// qpwview: shows a notebook of "Quattro Pro for Windows" through the filter
// library, loaded with dlopen, as text, CSV, JSON or HTML; traces its calls;
// checks that its reading resumes from saved positions.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/check/check_resume.h"
#include "host/cli/options.h"
#include "host/model/document.h"
#include "host/model/host_document.h"
#include "host/session/fd_file.h"
#include "host/session/file_check.h"
#include "host/session/filter_api.h"
#include "host/session/library_path.h"
#include "host/session/session.h"
#include "host/write/output.h"
#include "host/write/svg_output.h"
#include "host/write/trace.h"

namespace qpwhost {
namespace {

enum ExitCode {
  kExitOk = 0,
  kExitUsage = 1,
  kExitFile = 2,
  kExitRefused = 3,
  kExitLibrary = 4,
  kExitResumeDiffers = 5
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

int WriteOutputs(const Options &o, const Document &doc) {
  if (std::string error; !o.svgDir.empty() && !WriteSvgFiles(doc, o.svgDir, &error)) {
    return Fail(kExitFile, error);
  }
  if (!o.htmlFile.empty()) {
    std::ofstream html(o.htmlFile, std::ios::binary | std::ios::trunc);
    if (html) {
      WriteHtml(doc, BaseName(o.notebook), html);
      html.close();
    }
    if (!html) {
      return Fail(kExitFile, o.htmlFile + ": cannot be written");
    }
  }
  if (o.form == OutputForm::kCsv && !o.outputDir.empty()) {
    std::string error;
    return WriteCsvFiles(doc, o.outputDir, &error) ? kExitOk : Fail(kExitFile, error);
  }
  switch (o.form) {
    case OutputForm::kText:
      WriteText(doc, std::cout);
      break;
    case OutputForm::kJson:
      WriteJson(doc, std::cout);
      break;
    case OutputForm::kHtml:
      WriteHtml(doc, BaseName(o.notebook), std::cout);
      break;
    case OutputForm::kCsv: {
      size_t sheets = 0;
      for (const DocSection &s : doc.sections) {
        if (s.type == QPW_SECTION_GRAPH) {
          continue;
        }
        if (sheets++ == 0) {
          WriteCsv(s, std::cout);
        }
      }
      if (sheets > 1) {
        std::cerr << "qpwview: " << o.notebook << ": " << sheets
                  << " sheets; stdout holds the first only (--output DIR writes them all, "
                     "--sheet picks one)\n";
      }
      break;
    }
  }
  std::cout.flush();
  return std::cout ? kExitOk : Fail(kExitFile, "the output cannot be written");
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

int View(const Options &o) {
  std::vector<uint8_t> bytes;
  FileCheck check = CheckNotebookFile(o.notebook, &bytes);
  if (check.problem != FileProblem::kNone) {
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
  FdFile file;
  std::string error;
  if (!OpenFdFile(o.notebook.c_str(), &file, &error)) {
    return Fail(kExitFile, error);
  }
  DocumentBuilder builder;
  StartDocument(&builder);
  SessionOptions options;
  options.firstColumn = static_cast<uint16_t>(o.firstColumn);
  options.lastColumn = static_cast<uint16_t>(o.lastColumn);
  options.pauseEvery = o.pause;
  options.observer = [&](const HostCall &call) {
    if (o.trace) {
      std::cout << FormatTraceLine(call) << '\n';
    } else {
      ApplyHostCall(call, &builder);
    }
  };
  SessionResult result = RunSession(api, &file.host, fileId, options);
  std::string readError = FdFileError(file);
  CloseFdFile(&file);
  if (!readError.empty()) {
    return Fail(kExitFile, o.notebook + ": " + readError);
  }
  std::string problem = SessionProblem(result, fileId);
  if (!problem.empty()) {
    return Fail(kExitRefused, o.notebook + ": " + problem);
  }
  if (o.trace) {
    std::cout.flush();
    return std::cout ? kExitOk : Fail(kExitFile, "the output cannot be written");
  }
  if (!o.sheet.empty() && !SelectSheet(o.sheet, &builder.doc, &error)) {
    return Fail(kExitUsage, o.notebook + ": " + error);
  }
  return WriteOutputs(o, builder.doc);
}

}  // namespace
}  // namespace qpwhost

int main(int argc, char **argv) {
  using namespace qpwhost;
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
  return View(options);
}
