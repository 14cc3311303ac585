// Text that cannot act on a terminal: control characters shown escaped, as
// GNU tools show odd file names (ls -b): \n, \t, \033 for bytes below 0x20
// and 0x7F, \u0085 for C1 controls, \u202e for the bidirectional overrides
// and isolates, and \351 for a byte that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qpwhost {

// A file name (or any text) for a message: every control character escaped,
// so that it can never start a second line.
std::string ShownName(std::string_view bytes);

// Text for a terminal, appended to *out: escaped as ShownName but tab, LF
// and CR kept. Returns the bytes of `bytes` taken: a UTF-8 sequence cut at
// its end is left for the next piece unless `last`.
size_t AppendTerminalText(std::string_view bytes, bool last, std::string *out);

}  // namespace qpwhost
