// The driver of the whole host path: a notebook in memory, classified as
// qpwview classifies a file, read through the linked library by the host
// library into every writer, each section measured first through the
// library's save and restore; every output must stay well formed, whatever
// the notebook.
#include "fuzz/harness.h"
#include "fuzz/writer_outputs.h"
#include "host/read/read_from.h"
#include "qpwfilter.h"

namespace qpwfuzz {

namespace {

constexpr uint64_t kMaxCells = 200000;

}  // namespace

void FuzzHost(const uint8_t *data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  WriterOutputs out;
  MakeWriterOutputs(&out);
  qpwhost::ReadOptions options;
  options.info.title = "notebook";
  // A damaged sheet may declare a grid of 16.7 million positions: a sound
  // reading, but too long for a fuzzer's run. The first ones show the paths.
  options.request.maxCells = kMaxCells;
  const qpwhost::ReadResult r =
      qpwhost::ReadFrom(qpwhost::FilterApiFromGetRtns(&PxGetRtns),
                        qpwhost::Source::Bytes(bytes, "notebook"), options, out.writers);
  if (!r.outcome.opened) {
    return;
  }
  CheckWriterOutputs(out, false);
}

}  // namespace qpwfuzz
