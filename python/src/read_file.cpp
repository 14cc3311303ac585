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

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileRead ReadNotebookFile(const ReadSetup &setup, const std::vector<qpwhost::Writer *> &writers) {
  qpwhost::ReadOptions options;
  options.request.firstColumn = setup.firstColumn;
  options.request.lastColumn = setup.lastColumn;
  options.request.codePage = setup.codePage;
  options.info.title = BaseName(setup.path);
  const qpwhost::ReadResult result =
      qpwhost::ReadFrom(LinkedApi(), qpwhost::Source::Path(setup.path), options, writers);
  FileRead r;
  r.status = result.status;
  r.message = result.message;
  r.outcome = result.outcome;
  return r;
}

}  // namespace qpwpy
