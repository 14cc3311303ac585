/*
 * Turns a reading's status into an exit code, ranks codes so that the graver of two can be kept,
 * and prints messages through ShownName.
 */
#include "host/cli/exit_status.h"

#include "host/show/shown_name.h"

namespace qpwhost {

int ExitCodeOf(ReadStatus status) {
  switch (status) {
    case ReadStatus::kComplete:
    case ReadStatus::kStopped:
      return kExitOk;
    case ReadStatus::kIncomplete:
      return kExitIncomplete;
    case ReadStatus::kRefused:
    case ReadStatus::kOutOfMemory:
      return kExitRefused;
    case ReadStatus::kNotANotebook:
    case ReadStatus::kUnsupportedVersion:
    case ReadStatus::kUnreadable:
    case ReadStatus::kOutputFailed:
      break;
  }
  return kExitFile;
}

void Say(const std::string &line, std::ostream &err) {
  err << "qpwview: " << ShownName(line) << '\n';
}

int Fail(int code, const std::string &message, std::ostream &err) {
  Say(message, err);
  return code;
}

int Worse(int a, int b) {
  // Worse(6, 2) compares the ranks 1 and 3 and gives 2; on equal ranks a is kept.
  auto rank = [](int code) { return code == kExitIncomplete ? 1 : code == kExitOk ? 0 : code + 1; };
  return rank(b) > rank(a) ? b : a;
}

}  // namespace qpwhost
