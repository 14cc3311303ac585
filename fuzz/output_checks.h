// Checks of what the host's writers produce.
#pragma once

#include <string>

namespace qpwfuzz {

// Fails with `what` unless `text` is well-formed UTF-8 without NUL bytes.
void ExpectUtf8(const std::string &text, const char *what);

// Fails unless `text` is one JSON value (RFC 8259), with white space around it.
void ExpectJsonValue(const std::string &text, const char *what);

// Fails when `text` holds `raw`: a text that should have been escaped.
void ExpectEscaped(const std::string &text, const char *raw, const char *what);

}  // namespace qpwfuzz
