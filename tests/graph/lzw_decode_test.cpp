#include "graph/lzw_decode.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "builder/graph_settings.h"

namespace qpw {
namespace {

using qpwb::ByteVector;

// Decodes `codes` with the library's expander, at most `limit` bytes.
ByteVector Expand(const ByteVector &codes, uint32_t limit = 1u << 20) {
  auto work = std::make_unique<LzwWork>();
  ByteVector out(limit, 0);
  LzwBitReader reader{};
  const uint32_t n = LzwExpand(codes.data(), static_cast<uint32_t>(codes.size()), out.data(),
                               work.get(), limit, &reader);
  out.resize(n);
  return out;
}

ByteVector Bytes(const std::string &text) {
  return ByteVector(text.begin(), text.end());
}

// Bytes in which no pair of neighbours repeats (a de Bruijn sequence of
// order 2): each byte after the first starts a new dictionary string, so a
// prefix of n bytes compresses to exactly n codes.
ByteVector DistinctPairs(size_t n) {
  std::set<std::pair<int, int>> used;
  ByteVector out{0};
  while (out.size() < n) {
    int next = 255;
    while (used.count({out.back(), next}) != 0) {
      --next;
    }
    used.insert({out.back(), next});
    out.push_back(static_cast<uint8_t>(next));
  }
  return out;
}

// The size of the stream of n single-byte codes: the reset code, the codes
// and the end code, each at the width the reader is at. After the code that
// brings the reader's next free code to 2^w - 1 the width grows; after the
// 3839th code of a dictionary the encoder resets.
size_t SingleCodeStreamSize(size_t n) {
  size_t bits = 9;
  int width = 9;
  uint32_t nextFree = 258;
  size_t sinceReset = 0;
  for (size_t i = 0; i < n; ++i) {
    bits += static_cast<size_t>(width);
    if (++sinceReset >= 2 && ++nextFree == (1u << width) - 1u) {
      ++width;
    }
    if (nextFree == 4096) {
      bits += static_cast<size_t>(width);
      width = 9;
      nextFree = 258;
      sinceReset = 0;
    }
  }
  return (bits + static_cast<size_t>(width) + 7) / 8;
}

TEST(LzwNextCode, CodesAcrossByteBoundaries) {
  const uint8_t bytes[] = {0xAB, 0xCD, 0xEF};
  LzwBitReader reader{};
  LzwStartReader(bytes, 3, &reader);
  EXPECT_EQ(LzwNextCode(&reader), 0x157);  // bits 0-8: bytes 0-1
  EXPECT_EQ(reader.bytePos, 1u);
  EXPECT_EQ(reader.bitOffset, 1u);
  EXPECT_EQ(LzwNextCode(&reader), 0x137);  // bits 9-17: bytes 1-2
  // Six bits are left: too few for a code, so the stream has ended.
  EXPECT_EQ(LzwNextCode(&reader), kLzwEndCode);
}

TEST(LzwExpand, HandAssembledStreams) {
  struct Case {
    const char *what;
    ByteVector codes;
    std::string expected;
  };
  const Case cases[] = {
      {"reset A B 258 end", {0x80, 0x10, 0x48, 0x50, 0x28, 0x08}, "ABAB"},
      {"the code being defined: reset A 258 end", {0x80, 0x10, 0x60, 0x50, 0x10}, "AAA"},
      {"reset end", qpwb::PackCodes({256, 257}, {9, 9}), ""},
      {"no reset first", qpwb::PackCodes({'A', 'B', 258, 257}, {9, 9, 9, 9}), "ABAB"},
      {"no end code", qpwb::PackCodes({256, 'A', 'B', 258}, {9, 9, 9, 9}), "ABAB"},
      {"reset restarts the dictionary",
       qpwb::PackCodes({256, 'A', 'B', 256, 'C', 258, 257}, {9, 9, 9, 9, 9, 9, 9}), "ABCCC"},
      {"end right after the first literal", qpwb::PackCodes({256, 'Z', 257}, {9, 9, 9}), "Z"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Expand(c.codes), Bytes(c.expected)) << c.what;
  }
}

TEST(LzwExpand, WidthGrowsAfterTheEntryThatMakesTheNextFreeCode511) {
  // 254 single-byte codes leave the next free code at 511: the codes that
  // follow are 10 bits wide.
  ByteVector data = DistinctPairs(254);
  std::vector<uint16_t> codes{256};
  std::vector<int> widths{9};
  for (uint8_t byte : data) {
    codes.push_back(byte);
    widths.push_back(9);
  }
  codes.insert(codes.end(), {'Q', 257});
  widths.insert(widths.end(), {10, 10});
  data.push_back('Q');
  EXPECT_EQ(Expand(qpwb::PackCodes(codes, widths)), data);
  widths[widths.size() - 2] = 9;
  widths.back() = 9;
  EXPECT_NE(Expand(qpwb::PackCodes(codes, widths)), data);
}

TEST(LzwExpand, LimitDropsWholeStrings) {
  // A, B, then AB would make 4 bytes: it is dropped; C still fits.
  const ByteVector codes = qpwb::PackCodes({256, 'A', 'B', 258, 'C', 257}, {9, 9, 9, 9, 9, 9});
  EXPECT_EQ(Expand(codes, 3), Bytes("ABC"));
  EXPECT_EQ(Expand(codes, 2), Bytes("AB"));
  EXPECT_EQ(Expand(codes, 0), ByteVector{});
}

TEST(LzwExpand, RoundTrips) {
  std::mt19937 random(7);
  ByteVector noise(20000);
  for (uint8_t &byte : noise) {
    byte = static_cast<uint8_t>(random() & 0xFFu);
  }
  ByteVector fewSymbols(30000);
  for (uint8_t &byte : fewSymbols) {
    byte = static_cast<uint8_t>('a' + random() % 3);
  }
  const std::pair<const char *, ByteVector> cases[] = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"repetitive", ByteVector(50000, 'x')},
      {"random", noise},
      {"three symbols", fewSymbols},
      {"settings record",
       qpwb::DiffFromDefaults(qpwb::StoredSettingsRecord(qpwb::DefaultGraphSettings()))},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Expand(qpwb::LzwCompress(c.second)), c.second) << c.first;
  }
}

TEST(LzwExpand, RoundTripsAtEveryWidthChangeAndAFullDictionary) {
  // 254, 766, 1790 and 3838 codes bring the reader's next free code to 511,
  // 1023, 2047 and 4095; the 3839th fills the dictionary and a reset follows.
  const ByteVector all = DistinctPairs(9000);
  for (size_t centre : {254u, 766u, 1790u, 3838u, 3839u, 7678u}) {
    for (size_t n = centre - 1; n <= centre + 2; ++n) {
      const ByteVector data(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
      const ByteVector codes = qpwb::LzwCompress(data);
      EXPECT_EQ(codes.size(), SingleCodeStreamSize(n)) << n;
      EXPECT_EQ(Expand(codes), data) << n;
    }
  }
}

// Codes and widths of a reset followed by the single-byte codes of `data`.
std::pair<std::vector<uint16_t>, std::vector<int>> LiteralCodes(const ByteVector &data) {
  std::vector<uint16_t> codes{256};
  std::vector<int> widths{9};
  int width = 9;
  uint32_t nextFree = 258;
  for (size_t i = 0; i < data.size(); ++i) {
    codes.push_back(data[i]);
    widths.push_back(width);
    if (i >= 1 && ++nextFree == (1u << width) - 1u) {
      ++width;
    }
  }
  return {codes, widths};
}

TEST(LzwExpand, AFullDictionaryWithoutResetEndsTheStream) {
  // The 3840th code's string is written; its entry would be the 4097th.
  const ByteVector data = DistinctPairs(3843);
  auto [codes, widths] = LiteralCodes(data);
  codes.push_back(257);
  widths.push_back(13);
  const ByteVector out = Expand(qpwb::PackCodes(codes, widths));
  EXPECT_EQ(out, ByteVector(data.begin(), data.begin() + 3840));
}

TEST(LzwExpand, ACodeBeyondTheTableGivesNoStringToBuildOn) {
  const ByteVector data = DistinctPairs(3838);
  auto [codes, widths] = LiteralCodes(data);
  // 5000 is not yet defined: the previous string plus its first byte. The
  // 6000 after it has no previous string in the table: the stream ends.
  codes.insert(codes.end(), {5000, 6000, 'A', 257});
  widths.insert(widths.end(), {13, 13, 13, 13});
  ByteVector expected = data;
  expected.insert(expected.end(), 2, data.back());
  EXPECT_EQ(Expand(qpwb::PackCodes(codes, widths)), expected);

  // A literal after the code beyond the table is written; then the
  // dictionary is full.
  codes.resize(codes.size() - 3);
  widths.resize(widths.size() - 3);
  codes.insert(codes.end(), {'A', 'B', 257});
  widths.insert(widths.end(), {13, 13, 13});
  expected.push_back('A');
  EXPECT_EQ(Expand(qpwb::PackCodes(codes, widths)), expected);
}

}  // namespace
}  // namespace qpw
