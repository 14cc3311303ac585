// A state block over a notebook in memory, for tests that drive the sheet code
// below the entry points.
#pragma once

#include <cstdint>
#include <vector>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "core/platform_memory.h"
#include "host/file/memory_file.h"
#include "input/local_file.h"

namespace qpwtest {

struct StateFixture {
  explicit StateFixture(std::vector<uint8_t> notebook, uint16_t fileId = QPW_FILE_ID_QPW)
      : bytes(std::move(notebook)),
        memory(qpwhost::MakeMemoryFile(bytes.data(), bytes.size())),
        state(static_cast<FilterState *>(qpw::PlatformAlloc(sizeof(FilterState)))) {
    state->file = qpw::LocalFileOpen(&memory.host);
    state->fileId = fileId;
  }
  ~StateFixture() {
    qpw::LocalFileClose(state->file);
    qpw::PlatformFree(state);
  }
  StateFixture(const StateFixture &) = delete;
  StateFixture &operator=(const StateFixture &) = delete;

  std::vector<uint8_t> bytes;
  qpwhost::MemoryFile memory;
  FilterState *state;
};

}  // namespace qpwtest
