// Why a stream's writes failed, for writers that write to a stream they do
// not own: the stream's buffer names its file and the cause when it can.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace qpwhost {

// A stream buffer that says why its writes failed.
class ExplainedBuffer : public std::streambuf {
 public:
  // "FILE: cannot be written: CAUSE", or "" while every write succeeded.
  virtual std::string WriteFailure() const = 0;
};

// "" while `out` took every write; else what its buffer says, or "the
// output cannot be written" for a buffer that cannot say.
inline std::string StreamFailure(const std::ostream &out) {
  if (out) {
    return {};
  }
  if (const auto *explained = dynamic_cast<const ExplainedBuffer *>(out.rdbuf())) {
    if (std::string failure = explained->WriteFailure(); !failure.empty()) {
      return failure;
    }
  }
  return "the output cannot be written";
}

}  // namespace qpwhost
