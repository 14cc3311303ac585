// What a notebook's work writes to standard output while other notebooks'
// output goes first: held in memory up to a bound, then in an anonymous
// temporary file, and copied out whole when its turn comes.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

namespace qpwhost {

// The bytes held in memory before the rest goes to a temporary file.
constexpr size_t kSpillBytes = size_t{1} << 20;

class SpillBuffer : public std::streambuf {
 public:
  explicit SpillBuffer(size_t limit = kSpillBytes) : limit_(limit) {
    setp(put_, put_ + sizeof put_);
  }
  SpillBuffer(const SpillBuffer &) = delete;
  SpillBuffer &operator=(const SpillBuffer &) = delete;
  ~SpillBuffer() override;

  // Writes everything held to `out`, in order; false when a temporary file
  // could not be made, written or read back (the cause in Failure()).
  bool CopyTo(std::ostream &out);
  const std::string &Failure() const { return failure_; }

 protected:
  std::streamsize xsputn(const char *data, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Keeps the bytes, in memory or in the file; false on a failure.
  bool Store(const char *data, size_t size);
  // Stores what the put area holds, and empties it.
  bool Drain();

  char put_[8192];
  size_t limit_;
  std::string held_;
  FILE *spilled_ = nullptr;
  std::string failure_;
};

}  // namespace qpwhost
