/*
 * Rewrites JSON as it streams through, to put the notebook's path into it. Characters gather in
 * put_; Drain runs each through Pass, which appends to pending_, then writes pending_ to out_. The
 * state outlives a Drain, so a string or an escape may be split between two. Finish must be called
 * at the end, since destroying the buffer passes nothing on.
 */
#include "host/cli/named_json.h"

#include <utility>

namespace qpwhost {

NamedJsonBuffer::NamedJsonBuffer(std::ostream &out, std::string fileJson, NamedJson form)
    : out_(out), fileJson_(std::move(fileJson)), form_(form) {
  setp(put_, put_ + sizeof put_);
}

void NamedJsonBuffer::Pass(char c) {
  // Inside a string, braces and blanks are text, and a quote after a backslash does not end it.
  if (inString_) {
    pending_ += c;
    if (escaped_) {
      escaped_ = false;
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      inString_ = false;
    }
    return;
  }
  const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
  if (form_ == NamedJson::kDocument && blank) {
    return;
  }
  // A document clears lineStart_ here for good, so nested objects are left alone. With the path
  // "x", {"a": 1} becomes {"file":"x","a":1}, and {} becomes {"file":"x"} without a comma.
  if (lineStart_ && c == '{') {
    pending_ += "{\"file\":";
    pending_ += form_ == NamedJson::kLines ? " " : "";
    pending_ += fileJson_;
    lineStart_ = false;
    afterFile_ = true;
    return;
  }
  if (afterFile_) {
    afterFile_ = false;
    if (c != '}') {
      pending_ += form_ == NamedJson::kLines ? ", " : ",";
    }
  }
  if (form_ == NamedJson::kLines) {
    lineStart_ = c == '\n';
  }
  inString_ = c == '"';
  pending_ += c;
}

void NamedJsonBuffer::Drain() {
  for (const char *p = pbase(); p != pptr(); ++p) {
    Pass(*p);
  }
  setp(put_, put_ + sizeof put_);
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  pending_.clear();
}

NamedJsonBuffer::int_type NamedJsonBuffer::overflow(int_type c) {
  Drain();
  // Drain has emptied put_, so there is room for c.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int NamedJsonBuffer::sync() {
  Drain();
  return out_ ? 0 : -1;
}

void NamedJsonBuffer::Finish() {
  Drain();
  // lineStart_ still set means that no '{' has come through; no newline is added then.
  if (form_ == NamedJson::kDocument && !lineStart_) {
    out_ << '\n';
  }
}

}  // namespace qpwhost
