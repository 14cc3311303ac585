#include "host/cli/spill_buffer.h"

#include <cerrno>
#include <cstring>

namespace qpwhost {

SpillBuffer::~SpillBuffer() {
  if (spilled_ != nullptr) {
    std::fclose(spilled_);
  }
}

bool SpillBuffer::Store(const char *data, size_t n) {
  if (!failure_.empty()) {
    return false;
  }
  if (spilled_ == nullptr && held_.size() + n <= limit_) {
    held_.append(data, n);
    return true;
  }
  if (spilled_ == nullptr) {
    spilled_ = std::tmpfile();
    if (spilled_ == nullptr) {
      failure_ = std::string("cannot make a temporary file: ") + std::strerror(errno);
      return false;
    }
  }
  if (std::fwrite(data, 1, n, spilled_) != n) {
    failure_ = std::string("cannot write a temporary file: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool SpillBuffer::Drain() {
  const bool stored = Store(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(put_, put_ + sizeof put_);
  return stored;
}

std::streamsize SpillBuffer::xsputn(const char *data, std::streamsize size) {
  const size_t n = static_cast<size_t>(size);
  if (n <= static_cast<size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), data, n);
    pbump(static_cast<int>(n));
    return size;
  }
  return Drain() && Store(data, n) ? size : 0;
}

SpillBuffer::int_type SpillBuffer::overflow(int_type c) {
  if (!Drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int SpillBuffer::sync() {
  return Drain() ? 0 : -1;
}

bool SpillBuffer::CopyTo(std::ostream &out) {
  if (!Drain()) {
    return false;
  }
  out.write(held_.data(), static_cast<std::streamsize>(held_.size()));
  if (spilled_ == nullptr) {
    return true;
  }
  if (std::fflush(spilled_) != 0 || std::fseek(spilled_, 0, SEEK_SET) != 0) {
    failure_ = std::string("cannot read back a temporary file: ") + std::strerror(errno);
    return false;
  }
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, spilled_)) > 0) {
    out.write(buffer, static_cast<std::streamsize>(n));
  }
  if (std::ferror(spilled_)) {
    failure_ = std::string("cannot read back a temporary file: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace qpwhost
