#include "fuzz/lzw_encode.h"

#include <map>
#include <utility>

namespace qpwfuzz {
namespace {

constexpr uint32_t kReset = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kStartWidth = 9;
// Reset while the decoder's next free code is well below its 4096 entries.
constexpr uint32_t kLastEntry = 4000;

// Packs codes most significant bit first and follows the decoder's width: the
// decoder adds an entry after every code but the first after a reset, and
// widens as soon as its next free code equals 2^width - 1.
struct CodeWriter {
  std::vector<uint8_t> out;
  uint64_t bits = 0;
  uint32_t bitCount = 0;
  uint32_t width = kStartWidth;
  uint32_t codesSinceReset = 0;
  uint32_t decoderNext = kFirstFree;

  void Put(uint32_t code) {
    bits = (bits << width) | code;
    bitCount += width;
    while (bitCount >= 8) {
      out.push_back(static_cast<uint8_t>(bits >> (bitCount - 8)));
      bitCount -= 8;
    }
    bits &= (uint64_t{1} << bitCount) - 1;
  }
  void Code(uint32_t code) {
    Put(code);
    if (codesSinceReset++ > 0) {
      ++decoderNext;
      if (decoderNext == (1u << width) - 1) {
        ++width;
      }
    }
  }
  void Reset() {
    Put(kReset);
    width = kStartWidth;
    codesSinceReset = 0;
    decoderNext = kFirstFree;
  }
  void Finish() {
    Put(kEnd);
    if (bitCount > 0) {
      out.push_back(static_cast<uint8_t>(bits << (8 - bitCount)));
    }
  }
};

}  // namespace

std::vector<uint8_t> LzwEncode(const std::vector<uint8_t> &bytes, uint32_t resetEvery) {
  CodeWriter writer;
  writer.Reset();
  std::map<std::pair<uint32_t, uint8_t>, uint32_t> dictionary;
  uint32_t next = kFirstFree;
  bool haveString = false;
  uint32_t string = 0;
  for (const uint8_t byte : bytes) {
    if (!haveString) {
      string = byte;
      haveString = true;
      continue;
    }
    const auto found = dictionary.find({string, byte});
    if (found != dictionary.end()) {
      string = found->second;
      continue;
    }
    writer.Code(string);
    dictionary[{string, byte}] = next++;
    string = byte;
    const bool full = next >= kLastEntry;
    const bool periodic = resetEvery != 0 && writer.codesSinceReset >= resetEvery;
    if (full || periodic) {
      writer.Code(string);
      writer.Reset();
      dictionary.clear();
      next = kFirstFree;
      haveString = false;
    }
  }
  if (haveString) {
    writer.Code(string);
  }
  writer.Finish();
  return writer.out;
}

}  // namespace qpwfuzz
