// One read of a notebook through the library's entry points, in the calling
// order of the public header, with every call the library makes logged in
// order: each host routine with its arguments and the bytes of every record,
// body or text it points to, each HostFile operation with its position, and
// the results of the entry points.
//
// Nothing is shared between two reads: each routine finds its read's log from
// the two user values, which carry the log's address. So reads can run on
// several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpwtest {

using CallLog = std::vector<std::string>;

// Opens `bytes` (file id 1429 for version word 0x1002, else 1420), reads every
// section to its end and closes; every kind-4 break is answered 0 and every
// section break 1.
CallLog ReadWithLog(const std::vector<uint8_t> &bytes);

// Lower-case hexadecimal of `size` bytes at `data`.
std::string Hex(const void *data, size_t size);

}  // namespace qpwtest
