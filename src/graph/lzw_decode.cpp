#include "graph/lzw_decode.h"

namespace qpw {
namespace {

// Byte `pos` of the stream, 0 past its end.
uint32_t StreamByte(const LzwBitReader *reader, uint32_t pos) {
  return pos < reader->length ? reader->data[pos] : 0u;
}

void SetWidth(uint32_t width, LzwBitReader *reader) {
  reader->width = width;
  reader->mask = (1u << width) - 1u;
}

}  // namespace

void LzwStartReader(const uint8_t *data, uint32_t length, LzwBitReader *reader) {
  reader->data = data;
  reader->length = length;
  reader->bytePos = 0;
  reader->bitOffset = 0;
  SetWidth(kLzwStartWidth, reader);
}

uint16_t LzwNextCode(LzwBitReader *reader) {
  const uint64_t endBit =
      static_cast<uint64_t>(reader->bytePos) * 8u + reader->bitOffset + reader->width;
  if (endBit > static_cast<uint64_t>(reader->length) * 8u) {
    return kLzwEndCode;
  }
  const uint32_t p = reader->bytePos;
  const uint32_t window =
      (StreamByte(reader, p) << 16) | (StreamByte(reader, p + 1) << 8) | StreamByte(reader, p + 2);
  const uint32_t code = (window >> (24u - reader->width - reader->bitOffset)) & reader->mask;
  const uint32_t bits = reader->bitOffset + reader->width;
  reader->bytePos += bits / 8u;
  reader->bitOffset = bits % 8u;
  return static_cast<uint16_t>(code);
}

uint32_t LzwExpand(const uint8_t *codes, uint32_t length, uint8_t *out, LzwWork *work,
                   uint32_t limit, LzwBitReader *reader) {
  LzwStartReader(codes, length, reader);
  for (uint32_t c = 0; c < 256; ++c) {
    work->suffix[c] = static_cast<uint8_t>(c);
    work->prefix[c] = 0;
  }
  uint32_t written = 0;
  // A first code other than the reset code is taken as the literal that
  // follows a reset.
  uint32_t code = LzwNextCode(reader);
  for (;;) {
    if (code == kLzwResetCode) {
      SetWidth(kLzwStartWidth, reader);
      code = LzwNextCode(reader);
    }
    if (code == kLzwEndCode) {
      break;
    }
    // The code after a reset is a literal byte.
    if (written < limit) {
      out[written++] = static_cast<uint8_t>(code & 0xFFu);
    }
    uint32_t previous = code;
    uint8_t firstByte = static_cast<uint8_t>(code & 0xFFu);
    code = LzwNextCode(reader);
    if (code == kLzwEndCode) {
      break;
    }
    uint32_t nextFree = kLzwFirstFreeCode;
    bool stop = false;
    for (;;) {
      // Unwind the string of `code` onto the stack, last byte first. Every
      // entry's prefix is below the entry itself, so the walk ends and a
      // string is at most 3841 bytes long: it fits the stack.
      uint32_t top = kLzwStackSize;
      uint32_t current = code;
      if (current >= nextFree) {
        // Not yet in the dictionary: the previous string plus its own first
        // byte. A previous code beyond the table has no string to go on from.
        if (previous >= static_cast<uint32_t>(kLzwTableSize)) {
          stop = true;
          break;
        }
        work->stack[--top] = firstByte;
        current = previous;
      }
      while (current >= kLzwFirstFreeCode) {
        work->stack[--top] = work->suffix[current];
        current = work->prefix[current];
      }
      work->stack[--top] = work->suffix[current];
      firstByte = work->suffix[current];
      const uint32_t count = kLzwStackSize - top;
      if (count <= limit - written) {
        for (uint32_t i = top; i < kLzwStackSize; ++i) {
          out[written++] = work->stack[i];
        }
      }
      // A full dictionary without a reset ends the stream.
      if (nextFree >= static_cast<uint32_t>(kLzwTableSize)) {
        stop = true;
        break;
      }
      work->prefix[nextFree] = static_cast<uint16_t>(previous < nextFree ? previous : nextFree - 1);
      work->suffix[nextFree] = firstByte;
      ++nextFree;
      if (nextFree == reader->mask) {
        SetWidth(reader->width + 1, reader);
      }
      previous = code;
      code = LzwNextCode(reader);
      if (code == kLzwEndCode || code == kLzwResetCode) {
        break;
      }
    }
    if (stop || code == kLzwEndCode) {
      break;
    }
  }
  return written;
}

}  // namespace qpw
