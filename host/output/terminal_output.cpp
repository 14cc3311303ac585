/*
 * Routes std::cout through buffers that remember why a write failed. On a terminal, text gathers
 * in TerminalBuffer, is escaped by Pass and goes on to the descriptor's buffer; otherwise it goes
 * there directly. UseStandardOutput must come before FlushStandardOutput, and the StandardOutput
 * must outlive the writes made through it.
 */
#include "host/output/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "host/show/shown_name.h"

namespace qpwhost {

namespace {

constexpr size_t kHeldBytes = 1 << 14;

}  // namespace

TerminalBuffer::TerminalBuffer(FdOutputBuffer *to) : to_(to) {
  held_.resize(kHeldBytes);
  setp(held_.data(), held_.data() + held_.size());
}

bool TerminalBuffer::Pass(bool last) {
  const size_t n = static_cast<size_t>(pptr() - pbase());
  escaped_.clear();
  const size_t taken = AppendTerminalText(std::string_view(held_.data(), n), last, &escaped_);
  // What is left (the start of a UTF-8 sequence) moves to the front.
  std::memmove(held_.data(), held_.data() + taken, n - taken);
  // setp also resets the write position, so pbump moves it past the kept bytes: with 16384 held
  // and 16382 taken, the next character goes to index 2.
  setp(held_.data(), held_.data() + held_.size());
  pbump(static_cast<int>(n - taken));
  const auto size = static_cast<std::streamsize>(escaped_.size());
  return to_->sputn(escaped_.data(), size) == size;
}

TerminalBuffer::int_type TerminalBuffer::overflow(int_type c) {
  if (!Pass(false)) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int TerminalBuffer::sync() {
  // A cut UTF-8 sequence stays held, so a flush in the middle of a character does not split it.
  return Pass(false) && to_->pubsync() == 0 ? 0 : -1;
}

bool TerminalBuffer::Finish() {
  return Pass(true) && to_->pubsync() == 0;
}

StandardOutput::~StandardOutput() {
  if (saved != nullptr) {
    std::cout.flush();
    std::cout.rdbuf(saved);
  }
}

void UseStandardOutput(bool escape, StandardOutput *out) {
  out->buffer.Attach(STDOUT_FILENO);
  std::streambuf *use = &out->buffer;
  if (escape && isatty(STDOUT_FILENO) == 1) {
    use = &out->terminal;
  }
  std::streambuf *was = std::cout.rdbuf(use);
  // Only the first call saves the buffer; on a second one, was is already one of out's own.
  if (out->saved == nullptr) {
    out->saved = was;
  }
}

std::string FlushStandardOutput(StandardOutput *out) {
  // Finish runs before the flush, which alone would keep a cut sequence back.
  bool ok = std::cout.rdbuf() == &out->terminal ? out->terminal.Finish() : true;
  ok = std::cout.flush() && ok && out->buffer.Drain();
  if (ok || out->said) {
    return {};
  }
  out->said = true;
  std::cout.clear();
  if (out->buffer.error() == 0) {
    out->buffer.SetError(EIO);
  }
  return out->buffer.WriteFailure();
}

void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      // Opened for the other direction: every read or write on it fails.
      const int held = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
      // open gives the lowest free descriptor, normally fd itself as the loop goes upwards.
      if (held >= 0 && held != fd) {
        dup2(held, fd);
        close(held);
      }
    }
  }
}

}  // namespace qpwhost
