// The trace form: every host routine call as one JSON line, in call order.
#include "host/output/stream_failure.h"
#include "host/write/trace.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class TraceWriter : public Writer {
 public:
  explicit TraceWriter(std::ostream &out) : out_(out) {}

  bool SeesCalls() const override { return true; }
  void Call(const HostCall &call) override { out_ << FormatTraceLine(call) << '\n'; }

  std::string Failure() const override { return StreamFailure(out_); }

 private:
  std::ostream &out_;
};

}  // namespace

std::unique_ptr<Writer> MakeTraceWriter(std::ostream &out) {
  return std::make_unique<TraceWriter>(out);
}

}  // namespace qpwhost
