#include "python/src/read_file.h"

#include "host/qpwhost.h"
#include "qpwfilter.h"

namespace qpwpy {

namespace {

// The module links the filter library, so every installed copy carries the
// library it was built and tested with and finds no other.
const qpwhost::FilterApi &LinkedApi() {
  static const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  return api;
}

Failure CheckFailure(qpwhost::FileProblem problem) {
  switch (problem) {
    case qpwhost::FileProblem::kEmpty:
    case qpwhost::FileProblem::kCompound:
    case qpwhost::FileProblem::kNotNotebook:
      return Failure::kNotNotebook;
    case qpwhost::FileProblem::kVersion:
      return Failure::kVersion;
    default:
      return Failure::kFile;
  }
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why a notebook that was opened ends early, or "" when it was read whole.
std::string IncompleteReason(const FileRead &r, const qpwhost::FileCheck &check,
                             const std::string &path) {
  const qpwhost::ReadOutcome &o = r.outcome;
  std::string where =
      !o.refusal.empty() ? o.refusal
      : check.problem == qpwhost::FileProblem::kTruncated
          ? "the notebook ends at byte " + std::to_string(check.endByte) + ": " + check.endCause
          : o.sectionFault;
  if (where.empty()) {
    return {};
  }
  return path + ": incomplete: " + where + "; .partial holds what could be read (" +
         std::to_string(o.sheets) + " sheets, " + std::to_string(o.graphs) + " graphs, " +
         std::to_string(o.cells) + " cells)";
}

}  // namespace

FileRead ReadNotebookFile(const ReadSetup &setup, const std::vector<qpwhost::Writer *> &writers) {
  FileRead r;
  const qpwhost::FileCheck check = qpwhost::CheckNotebookFile(setup.path);
  if (!qpwhost::Readable(check)) {
    r.failure = CheckFailure(check.problem);
    r.message = setup.path + ": " + check.cause;
    return r;
  }
  qpwhost::FdFile file;
  std::string error;
  if (!qpwhost::OpenFdFile(setup.path.c_str(), &file, &error)) {
    r.failure = Failure::kFile;
    r.message = error;
    return r;
  }
  qpwhost::ReadRequest request;
  request.fileId = qpwhost::DefaultFileId(check.version);
  request.firstColumn = setup.firstColumn;
  request.lastColumn = setup.lastColumn;
  request.fileSize = qpwhost::FdFileSize(file);
  request.codePage = setup.codePage;
  qpwhost::NotebookInfo info;
  info.title = BaseName(setup.path);
  r.outcome = qpwhost::ReadNotebook(LinkedApi(), &file.host, request, info, writers);
  error = qpwhost::FdFileError(file);
  qpwhost::CloseFdFile(&file);
  if (!error.empty()) {
    r.failure = Failure::kFile;
    r.message = setup.path + ": " + error;
    return r;
  }
  if (!r.outcome.opened) {
    r.failure = Failure::kRefused;
    r.message = setup.path + ": " + r.outcome.refusal;
    return r;
  }
  qpwhost::ReadEnd end;
  end.reason = IncompleteReason(r, check, setup.path);
  end.complete = end.reason.empty();
  if (!end.complete) {
    r.failure = Failure::kIncomplete;
    r.message = end.reason;
  }
  qpwhost::EndNotebook(end, writers);
  return r;
}

}  // namespace qpwpy
