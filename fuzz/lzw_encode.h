// An encoder for the LZW variant of the compressed graph settings, for the
// seed corpora: the stream begins with the reset code and ends with the end
// code, and the code width follows the decoder's early-change rule.
#pragma once

#include <cstdint>
#include <vector>

namespace qpwfuzz {

// The code stream that expands to `bytes`. A reset is sent before the
// dictionary would outgrow 4096 entries (and every `resetEvery` codes when
// that is not 0, to exercise mid-stream resets).
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t> &bytes, uint32_t resetEvery = 0);

}  // namespace qpwfuzz
