/*
 * Turns routine calls into comparable strings and checks that a restored reading repeats them.
 * MarkPosition notes the log's length, StartReplay moves the calls after that mark into the replay
 * list, and NoteCall matches new calls against that list in order until it is used up.
 */
#include "fuzz/resume_log.h"

#include <cstdio>

#include "core/byte_order.h"
#include "fuzz/host_checks.h"
#include "qpwfilter.h"

namespace qpwfuzz {

std::string CallKey(int32_t id, const std::vector<uint32_t> &args, const void *bytes,
                    size_t count) {
  std::string key = std::to_string(id);
  for (const uint32_t arg : args) {
    // The separators keep numbers apart: id 1 with argument 23 gives "1,23:", id 12 with argument
    // 3 gives "12,3:".
    key += ',' + std::to_string(arg);
  }
  key += ':';
  if (count != 0) {
    key.append(static_cast<const char *>(bytes), count);
  }
  return key;
}

std::string DataCellKey(const void *cell) {
  const auto *b = static_cast<const uint8_t *>(cell);
  const uint16_t kind = qpw::GetU16(b, QPW_CELL_KIND);
  if (kind == QPW_CELL_EMPTY) {
    return CallKey(SO_EMIT_DATA_CELL, {kind});
  }
  // An integer fills the first four value bytes only.
  const size_t valueBytes = kind == QPW_CELL_INTEGER ? 4 : 8;
  return CallKey(SO_EMIT_DATA_CELL,
                 {kind, qpw::GetU16(b, QPW_CELL_DISPLAY_TYPE),
                  qpw::GetU32(b, QPW_CELL_DISPLAY_FLAGS), qpw::GetU16(b, QPW_CELL_PRECISION),
                  qpw::GetU16(b, QPW_CELL_ALIGNMENT), qpw::GetU16(b, QPW_CELL_ATTRIBUTES)},
                 b + QPW_CELL_VALUE, valueBytes);
}

void NoteCall(ResumeLog *log, std::string key) {
  if (!log->on) {
    return;
  }
  if (log->replayNext < log->replay.size()) {
    if (key != log->replay[log->replayNext]) {
      std::fprintf(stderr, "qpwfuzz: call %zu after the restore differs from the first reading\n",
                   log->replayNext + 1);
      Fail("a restored position reads on as the first reading did");
    }
    ++log->replayNext;
  }
  // Replayed calls are logged again too, so the log regrows as in a straight reading and later
  // marks still count from its start.
  log->calls.push_back(std::move(key));
}

size_t MarkPosition(const ResumeLog &log) {
  return log.calls.size();
}

void StartReplay(ResumeLog *log, size_t mark) {
  if (!log->on || mark > log->calls.size()) {
    return;
  }
  // Copy before cutting: with 10 calls and mark 7, the last 3 go to the replay list and 7 stay
  // logged.
  log->replay.assign(log->calls.begin() + static_cast<std::ptrdiff_t>(mark), log->calls.end());
  log->replayNext = 0;
  log->calls.resize(mark);
}

}  // namespace qpwfuzz
