// Standard input as a notebook: checked from its first bytes (the notebook's
// head), then copied, up to a limit, into an anonymous temporary file that
// the library can seek in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qpwhost {

// The most standard input may hold by default: what the library's positions
// can address.
constexpr uint64_t kDefaultMaxInput = (uint64_t{1} << 31) - 1;

// The copy of standard input, or nullptr with the cause in *error ("the file
// is empty", "standard input holds more than ..."). With `anyFile` its head
// is not checked.
FILE *CopyStandardInput(uint64_t maxBytes, bool anyFile, std::string *error);

// A byte count as --max-input takes it: digits, with K, M or G after them
// for 1024, 1024^2 or 1024^3 times as many.
bool ParseByteCount(const std::string &text, uint64_t *bytes);

}  // namespace qpwhost
