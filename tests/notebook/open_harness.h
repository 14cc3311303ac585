// Opens notebook bytes through the real entry points and keeps the state
// block for inspection.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "host/file/memory_file.h"
#include "input/local_file.h"
#include "qpwfilter.h"

namespace qpwtest {

struct OpenedNotebook {
  std::vector<uint8_t> bytes;
  qpwhost::MemoryFile host;
  FilterState *st = nullptr;
  LocalFile *file = nullptr;
  std::array<uint8_t, 40> info{};
  int16_t result = 0;

  // A state block and reader over `notebook`, not opened yet.
  explicit OpenedNotebook(std::vector<uint8_t> notebook) : bytes(std::move(notebook)) {
    host = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
    st = PxAllocProc();
    PxLocalUp(&host.host, &file, st);
    info.fill(0xEE);
  }
  OpenedNotebook(std::vector<uint8_t> notebook, uint16_t fileId)
      : OpenedNotebook(std::move(notebook)) {
    Open(fileId);
  }
  int16_t Open(uint16_t fileId) {
    result = PxStreamOpen(file, fileId, 0, info.data(), st);
    return result;
  }
  ~OpenedNotebook() {
    PxStreamClose(file, st);
    HostFile *back = nullptr;
    PxLocalDown(file, &back, st);
    PxFreeProc(st);
  }
  OpenedNotebook(const OpenedNotebook &) = delete;
  OpenedNotebook &operator=(const OpenedNotebook &) = delete;

  std::vector<uint32_t> GraphPositions() const {
    return std::vector<uint32_t>(st->graphPosList, st->graphPosList + st->save.graphCount);
  }
};

}  // namespace qpwtest
