// The LZW variant of the compressed graph settings: codes packed most
// significant bit first, 256 resets the dictionary, 257 ends the stream, the
// dictionary grows from 258, and the code width (9 bits after a reset) grows
// by one bit as soon as the next free code equals 2^width - 1, one code
// earlier than a plain power-of-two rule.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qpw {

constexpr uint16_t kLzwResetCode = 256;
constexpr uint16_t kLzwEndCode = 257;
constexpr uint16_t kLzwFirstFreeCode = 258;
constexpr uint32_t kLzwStartWidth = 9;
constexpr int kLzwTableSize = 4096;
constexpr int kLzwStackSize = 4000;

// The decoder's working storage, one zero-filled block from the platform
// layer per decode. The output stack is filled from its top down while a
// string is unwound.
struct LzwWork {
  uint16_t prefix[kLzwTableSize];
  uint8_t suffix[kLzwTableSize];
  uint8_t stack[kLzwStackSize];
};
constexpr size_t kLzwWorkSize = 16288;
static_assert(sizeof(LzwWork) == kLzwWorkSize, "the working block is 16288 bytes");

// The bit reader over one code stream.
struct LzwBitReader {
  const uint8_t *data;
  uint32_t length;     // bytes of the stream
  uint32_t bytePos;    // p
  uint32_t bitOffset;  // b, 0-7
  uint32_t width;      // w
  uint32_t mask;       // 2^w - 1
};

// Points `reader` at `length` code bytes, before the first code, width 9.
void LzwStartReader(const uint8_t *data, uint32_t length, LzwBitReader *reader);

// The next code of the current width, taken from the 24-bit window of the
// three bytes at the read position (bytes past the stream count as 0), and
// advances the bit position. A code that does not lie wholly inside the
// stream reads as the end code: the stream ended without one.
uint16_t LzwNextCode(LzwBitReader *reader);

// Expands one code stream of `length` bytes into `out`, writing at most
// `limit` bytes: a string that would cross the limit is dropped whole. The
// dictionary never grows past its 4096 entries: the stream ends where it
// would. Returns the number of bytes written.
uint32_t LzwExpand(const uint8_t *codes, uint32_t length, uint8_t *out, LzwWork *work,
                   uint32_t limit, LzwBitReader *reader);

}  // namespace qpw
