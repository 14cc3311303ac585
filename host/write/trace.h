// One host routine call as one JSON line (qpwview --trace, and the expected
// lines of the tests):
//   {"fn":"EmitBreak","kind":4,"ret":0}
// "fn" is the routine name without "So", then the decoded fields in a fixed
// order, "texthex" right after a decoded text (SetSectionName, EmitTextCell,
// EmitTextMore), and "hex" last for every record or body passed by pointer.
// Text bytes are Latin-1 and come out as UTF-8; no spaces are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/session/host_calls.h"

namespace qpwhost {

// The trace line of `call` (without a newline). A body shorter than a field
// yields only the fields that lie within it.
std::string FormatTraceLine(const HostCall &call);

// `text` (Latin-1 bytes) as a quoted JSON string: '"' and '\' escaped, bytes
// below 0x20 as \u00xx, bytes from 0x80 as their UTF-8 encoding.
std::string JsonString(const std::vector<uint8_t> &text);

// Drawing opcode and attribute names without "Op"/"Attr" ("PieLabel",
// "HatchBackground"), or "Unknown".
const char *DrawOpName(uint32_t opcode);
const char *DrawAttrName(uint32_t kind);

}  // namespace qpwhost
