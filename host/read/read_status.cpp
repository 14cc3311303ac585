/*
 * Maps a ReadStatus to the fixed lowercase word for it, as a string literal the caller need not
 * free.
 */
#include "host/read/read_status.h"

namespace qpwhost {

const char *StatusName(ReadStatus status) {
  switch (status) {
    case ReadStatus::kComplete:
      return "complete";
    case ReadStatus::kIncomplete:
      return "incomplete";
    case ReadStatus::kRefused:
      return "refused";
    case ReadStatus::kNotANotebook:
      return "not_a_notebook";
    case ReadStatus::kUnsupportedVersion:
      return "unsupported_version";
    case ReadStatus::kUnreadable:
      return "unreadable";
    case ReadStatus::kStopped:
      return "stopped";
    case ReadStatus::kOutOfMemory:
      return "out_of_memory";
    case ReadStatus::kOutputFailed:
      return "output_failed";
  }
  // Reached only by a value outside the enumerators; without a default, compiler switch warnings
  // can point out a status left unnamed.
  return "unknown";
}

}  // namespace qpwhost
