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

// A read of the library returns after this many cells at most, so that a
// stop asked for is seen between two reads within milliseconds (one read may
// otherwise take a whole sheet, failed reads of the file and all).
constexpr uint32_t kCellsPerRead = 1 << 16;

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint64_t SizeNow(const NotebookFile &file) {
  struct stat st;
  return fstat(file.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// How the file changed while it was read, or "".
std::string ChangeWhileRead(const NotebookFile &file) {
  const uint64_t now = SizeNow(file);
  if (now == file.size) {
    return {};
  }
  return "the file changed while it was read (" + std::to_string(file.size) +
         " bytes when it was opened, " + std::to_string(now) + " at the reading's end)";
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
  PreadFile host = MakePreadFile(file, &control->stop, control->look);
  qpwhost::ReadRequest request;
  request.fileId = qpwhost::DefaultFileId(file.check.version);
  request.firstColumn = setup.firstColumn;
  request.lastColumn = setup.lastColumn;
  request.fileSize = file.size;
  request.codePage = setup.codePage;
  request.stop = &control->stop;
  request.pauseEvery = kCellsPerRead;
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
  if (control->writerStopped) {
    // The module's writer took what it asked for and stopped the reading.
    qpwhost::EndNotebook({}, writers);
    return Ended(qpwhost::ReadStatus::kComplete, "", file, outcome);
  }
  qpwhost::ReadResult result;
  result.name = file.name;
  result.check = file.check;
  result.bytes = file.size;
  result.outcome = outcome;
  qpwhost::ReadOptions options;
  options.info = info;
  const std::string readError =
      host.lastErrno != 0 ? std::string("read failed: ") + strerror(host.lastErrno) : "";
  qpwhost::FinishReading(readError, ChangeWhileRead(file), options, writers, &result);
  FileRead r;
  r.status = result.status;
  r.message = result.message;
  r.outcome = result.outcome;
  return r;
}

}  // namespace qpwpy
