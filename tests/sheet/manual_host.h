// A host that calls the entry points one by one, records every routine call
// as a trace line and answers every break with the same value (the session
// driver of the host library answers section breaks with 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/file/memory_file.h"
#include "host/session/host_calls.h"
#include "host/write/trace.h"
#include "qpwfilter.h"
#include "support/notebook_session.h"

namespace qpwtest {

struct ManualHost {
  explicit ManualHost(const std::vector<uint8_t> &notebook)
      : bytes(notebook), memory(qpwhost::MakeMemoryFile(bytes.data(), bytes.size())) {
    state = PxAllocProc();
    PxLocalUp(&memory.host, &file, state);
    handle = qpwhost::InstallHostCalls(LinkedFilterApi(), state, [this](qpwhost::HostCall &call) {
      if (call.id == SO_EMIT_BREAK) {
        call.result = breakAnswer;
      } else if (call.id == SO_QUERY_HOST) {
        call.answer = columns;
      }
      lines.push_back(qpwhost::FormatTraceLine(call));
    });
  }
  ~ManualHost() {
    PxStreamClose(file, state);
    HostFile *returned = nullptr;
    PxLocalDown(file, &returned, state);
    qpwhost::RemoveHostCalls(handle);
    PxFreeProc(state);
  }
  ManualHost(const ManualHost &) = delete;
  ManualHost &operator=(const ManualHost &) = delete;

  int16_t Open(uint32_t fileId = QPW_FILE_ID_QPW) {
    uint8_t info[QPW_OPEN_INFO_SIZE];
    return PxStreamOpen(file, fileId, 0, info, state);
  }
  int16_t Section() { return PxStreamSection(file, state); }
  void Read() { PxStreamRead(file, state); }
  // The lines recorded since the last call of Take.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }

  std::vector<uint8_t> bytes;
  qpwhost::MemoryFile memory;
  FilterState *state = nullptr;
  LocalFile *file = nullptr;
  qpwhost::HostCallsHandle handle;
  int32_t breakAnswer = 0;
  uint32_t columns = 255u << 16;  // columns 0 to 255
  std::vector<std::string> lines;
};

}  // namespace qpwtest
