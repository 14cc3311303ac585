// The driver of the whole host path: a notebook in memory, classified as
// qpwview classifies a file, read through the linked library by the host
// library into every writer, each section measured first through the
// library's save and restore; every output must stay well formed, whatever
// the notebook.
#include "fuzz/harness.h"
#include "fuzz/writer_outputs.h"
#include "host/model/notebook_read.h"
#include "host/session/file_check.h"
#include "host/session/memory_file.h"
#include "host/session/session.h"
#include "qpwfilter.h"

namespace qpwfuzz {

namespace {

constexpr uint64_t kMaxCells = 200000;

}  // namespace

void FuzzHost(const uint8_t *data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const qpwhost::FileCheck check = qpwhost::CheckNotebookBytes(bytes);
  if (!qpwhost::Readable(check)) {
    return;
  }
  WriterOutputs out;
  MakeWriterOutputs(&out);
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  qpwhost::ReadRequest request;
  request.fileId = qpwhost::DefaultFileId(check.version);
  request.fileSize = bytes.size();
  // A damaged sheet may declare a grid of 16.7 million positions: a sound
  // reading, but too long for a fuzzer's run. The first ones show the paths.
  request.maxCells = kMaxCells;
  const qpwhost::ReadOutcome r = qpwhost::ReadNotebook(
      qpwhost::FilterApiFromGetRtns(&PxGetRtns), &file.host, request, {"notebook"}, out.writers);
  if (!r.opened) {
    return;
  }
  qpwhost::ReadEnd end;
  end.complete =
      r.refusal.empty() && r.sectionFault.empty() && check.problem == qpwhost::FileProblem::kNone;
  end.reason = end.complete ? "" : "incomplete";
  qpwhost::EndNotebook(end, out.writers);
  CheckWriterOutputs(out, false);
}

}  // namespace qpwfuzz
