/*
 * Keeps a growing array of file positions in the filter state, filled one append at a time by the
 * pre-scan and released when the notebook closes or the list cannot grow.
 */
#include "notebook/graph_list.h"

#include "core/platform_memory.h"

namespace qpw {
namespace {

constexpr size_t kEntrySize = sizeof(uint32_t);

}  // namespace

bool AppendGraphPosition(uint32_t pos, FilterState *st) {
  if (st->graphPosList == nullptr) {
    st->graphPosList = static_cast<uint32_t *>(PlatformAlloc(kGraphListStep * kEntrySize));
    if (st->graphPosList == nullptr) {
      return false;
    }
    st->graphPosCapacity = kGraphListStep;
  }
  if (st->save.graphCount >= kMaxGraphs) {
    ReleaseGraphList(st);
    return false;
  }
  const auto count = static_cast<uint32_t>(st->save.graphCount);
  st->graphPosList[count] = pos;
  st->save.graphCount = static_cast<int16_t>(count + 1);
  // Growing right after the store leaves a free slot for the next append, which therefore writes
  // without comparing against the capacity: the 128th entry (count 127) takes it from 128 to 256.
  if (count + 1 >= st->graphPosCapacity) {
    const uint32_t capacity = st->graphPosCapacity + kGraphListStep;
    void *grown =
        PlatformResize(st->graphPosList, st->graphPosCapacity * kEntrySize, capacity * kEntrySize);
    if (grown == nullptr) {
      ReleaseGraphList(st);
      return false;
    }
    st->graphPosList = static_cast<uint32_t *>(grown);
    st->graphPosCapacity = capacity;
  }
  return true;
}

void ReleaseGraphList(FilterState *st) {
  if (st->graphPosList != nullptr) {
    PlatformFree(st->graphPosList);
    // Clearing the pointer lets CloseNotebook call this again after a failed append has already
    // released the list.
    st->graphPosList = nullptr;
  }
  st->graphPosCapacity = 0;
}

}  // namespace qpw
