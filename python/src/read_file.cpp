#include "python/src/read_file.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

#include "host/qpwhost.h"
#include "host/read/read_from.h"
#include "qpwfilter.h"

namespace qpwpy {

namespace {

// The module links the filter library, so every installed copy carries the
// library it was built and tested with and finds no other.
const qpwhost::FilterApi &LinkedApi() {
  static const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  return api;
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint64_t SizeNow(const NotebookFile &file) {
  struct stat st;
  return fstat(file.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// The status of a reading the library opened, before the writers are told,
// and its cause.
qpwhost::ReadStatus StatusOfReading(const qpwhost::ReadOutcome &o, const NotebookFile &file,
                                    std::string *cause) {
  if (!o.refusal.empty()) {
    *cause = o.refusal;
    return o.session.outOfMemory ? qpwhost::ReadStatus::kOutOfMemory
                                 : qpwhost::ReadStatus::kRefused;
  }
  if (const uint64_t now = SizeNow(file); now != file.size) {
    *cause = "the file changed while it was read (" + std::to_string(file.size) +
             " bytes when it was opened, " + std::to_string(now) + " at the reading's end)";
    return qpwhost::ReadStatus::kIncomplete;
  }
  if (file.check.problem == qpwhost::FileProblem::kTruncated) {
    *cause = "the notebook ends at byte " + std::to_string(file.check.endByte) + ": " +
             file.check.endCause;
    return qpwhost::ReadStatus::kIncomplete;
  }
  *cause = o.sectionFault;
  return cause->empty() ? qpwhost::ReadStatus::kComplete : qpwhost::ReadStatus::kIncomplete;
}

FileRead Ended(qpwhost::ReadStatus status, const std::string &cause, const NotebookFile &file,
               const qpwhost::ReadOutcome &outcome) {
  qpwhost::ReadResult result;
  result.status = status;
  result.cause = cause;
  result.name = file.name;
  result.outcome = outcome;
  FileRead r;
  r.status = status;
  r.message = qpwhost::StatusLine(result);
  r.outcome = outcome;
  return r;
}

}  // namespace

FileRead ReadNotebookFile(const NotebookFile &file, const ReadSetup &setup,
                          const std::vector<qpwhost::Writer *> &writers, ReadControl *control) {
  PreadFile host = MakePreadFile(file, &control->stop);
  qpwhost::ReadRequest request;
  request.fileId = qpwhost::DefaultFileId(file.check.version);
  request.firstColumn = setup.firstColumn;
  request.lastColumn = setup.lastColumn;
  request.fileSize = file.size;
  request.codePage = setup.codePage;
  qpwhost::NotebookInfo info;
  info.title = BaseName(file.name);
  qpwhost::ReadOutcome outcome;
  try {
    outcome = qpwhost::ReadNotebook(LinkedApi(), &host.host, request, info, writers);
  } catch (const std::bad_alloc &) {
    control->memoryWhat = "the notebook";
  }
  if (!control->memoryWhat.empty()) {
    return Ended(qpwhost::ReadStatus::kOutOfMemory, "out of memory reading " + control->memoryWhat,
                 file, outcome);
  }
  if (control->stop.load() && !control->writerStopped) {
    return Ended(qpwhost::ReadStatus::kStopped, "the reading was stopped", file, outcome);
  }
  if (host.lastErrno != 0) {
    return Ended(qpwhost::ReadStatus::kUnreadable,
                 std::string("read failed: ") + strerror(host.lastErrno), file, outcome);
  }
  if (!outcome.opened) {
    return Ended(qpwhost::ReadStatus::kRefused, outcome.refusal, file, outcome);
  }
  std::string cause;
  const qpwhost::ReadStatus status = control->writerStopped
                                         ? qpwhost::ReadStatus::kComplete
                                         : StatusOfReading(outcome, file, &cause);
  FileRead r = Ended(status, cause, file, outcome);
  qpwhost::ReadEnd end;
  end.complete = status == qpwhost::ReadStatus::kComplete;
  end.reason = r.message;
  qpwhost::EndNotebook(end, writers);
  return r;
}

}  // namespace qpwpy
