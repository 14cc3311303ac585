// A state block reading a notebook held in memory, for the graph tests that
// call the graph routines directly.
#pragma once

#include <cstdint>
#include <memory>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "host/file/memory_file.h"
#include "input/local_file.h"

namespace qpw {

// Opens the bytes as a local file for a state block of its own, with no host calls recorded. Tell
// and Seek act on the same file position that the graph routines read from.
class MemoryNotebook {
 public:
  explicit MemoryNotebook(qpwb::ByteVector bytes)
      : bytes_(std::move(bytes)),
        memory_(qpwhost::MakeMemoryFile(bytes_.data(), bytes_.size())),
        state_(std::make_unique<FilterState>()) {
    state_->file = LocalFileOpen(&memory_.host);
  }
  // Runs before the members are destroyed, so the state block and the memory file still exist
  // while the file is closed.
  ~MemoryNotebook() { LocalFileClose(state_->file); }
  MemoryNotebook(const MemoryNotebook &) = delete;
  MemoryNotebook &operator=(const MemoryNotebook &) = delete;

  FilterState *st() { return state_.get(); }
  GraphSection &graph() { return state_->section.graph; }
  const qpwhost::MemoryFile &memory() const { return memory_; }
  uint32_t Tell() const { return LocalTell(state_->file); }
  void Seek(uint32_t pos) { LocalSeek(state_->file, static_cast<int32_t>(pos), kSeekSet); }

 private:
  // Must stay declared before memory_: members are initialised in this order, and memory_ takes
  // its pointer from bytes_.
  qpwb::ByteVector bytes_;
  qpwhost::MemoryFile memory_;
  std::unique_ptr<FilterState> state_;
};

}  // namespace qpw
