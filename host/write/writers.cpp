/*
 * Serves an output form the build lacks: the writer keeps a failure text, returns it whenever
 * asked, and wants no shown texts.
 */
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class UnbuiltWriter : public Writer {
 public:
  explicit UnbuiltWriter(std::string failure) : failure_(std::move(failure)) {}
  bool NeedsShownText() const override { return false; }
  std::string Failure() const override { return failure_; }

 private:
  std::string failure_;
};

}  // namespace

std::unique_ptr<Writer> MakeUnbuiltWriter(const std::string &failure) {
  return std::make_unique<UnbuiltWriter>(failure);
}

}  // namespace qpwhost
