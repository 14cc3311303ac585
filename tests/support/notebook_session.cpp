/*
 * Both trace functions end in one session run, with the caller's observer wrapped in one that
 * records first.
 */
#include "support/notebook_session.h"

#include "host/write/trace.h"
#include "qpwfilter.h"

namespace qpwtest {

// The local static is initialised once even when several threads make the first call together, as
// concurrent traces may.
const qpwhost::FilterApi &LinkedFilterApi() {
  static const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  return api;
}

TraceResult TraceFile(qpwhost::MemoryFile *file, uint32_t fileId,
                      const qpwhost::SessionOptions &options) {
  if (fileId == 0) {
    // The version word is little-endian at offset 4: bytes 02 10 give 0x1002. A file under 6 bytes
    // counts as version 0.
    const uint16_t version =
        file->size >= 6 ? static_cast<uint16_t>(file->data[4] | (file->data[5] << 8)) : 0;
    fileId = qpwhost::DefaultFileId(version);
  }
  TraceResult out;
  qpwhost::SessionOptions recording = options;
  recording.observer = [&out, &options](const qpwhost::HostCall &call) {
    out.lines.push_back(qpwhost::FormatTraceLine(call));
    if (options.observer) {
      options.observer(call);
    }
  };
  out.session = qpwhost::RunSession(LinkedFilterApi(), &file->host, fileId, recording);
  out.openResult = out.session.openResult;
  return out;
}

TraceResult TraceNotebook(const std::vector<uint8_t> &bytes, uint32_t fileId,
                          const qpwhost::SessionOptions &options) {
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  return TraceFile(&file, fileId, options);
}

}  // namespace qpwtest
