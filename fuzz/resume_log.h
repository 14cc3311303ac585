// The resume check of the whole-read driver: the routine calls after a saved
// position are logged, and after the position is restored (into the same
// block or a fresh one) the calls must come again, one for one, as far as the
// first reading went. Only what the library defines is compared: not the
// answers of SoQueryHost, not the fields of an empty cell (they keep earlier
// values) and not the reserved fields of a data cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qpwfuzz {

struct ResumeLog {
  bool on = false;
  std::vector<std::string> calls;   // every compared call so far, in order
  std::vector<std::string> replay;  // the calls a restored reading must repeat
  size_t replayNext = 0;
};

// A compared call: the routine id, its integer arguments, then `count` bytes.
std::string CallKey(int32_t id, const std::vector<uint32_t> &args, const void *bytes = nullptr,
                    size_t count = 0);
// The compared part of a DataCell record.
std::string DataCellKey(const void *cell);

// Logs `key`; fails when it differs from the call a restored reading repeats.
void NoteCall(ResumeLog *log, std::string key);

// The mark of a position saved now.
size_t MarkPosition(const ResumeLog &log);

// A position marked `mark` has been restored: the calls logged since must come again.
void StartReplay(ResumeLog *log, size_t mark);

}  // namespace qpwfuzz
