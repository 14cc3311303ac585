/*
 * Walks a notebook's records by their length fields and makes seeded, damaged copies of it. Each
 * copy starts from the intact input, so the damages do not add up. Damage needs at least two
 * records, since it picks from those after the header.
 */
#include "builder/damage.h"

#include <random>

namespace qpwb {

std::vector<size_t> RecordStarts(const ByteVector &b) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos + 4 <= b.size();) {
    starts.push_back(pos);
    const uint16_t type = static_cast<uint16_t>(b[pos] | (b[pos + 1] << 8));
    // The first record is taken as the header with its 2-byte version, whatever its length field
    // says.
    size_t length = pos == 0 ? 2 : static_cast<size_t>(b[pos + 2] | (b[pos + 3] << 8));
    if (type == kFixed833) {
      length = 75;
    }
    pos += 4 + length;
  }
  return starts;
}

std::vector<ByteVector> Damage(const ByteVector &b, uint32_t seed) {
  std::mt19937 random(seed);
  const std::vector<size_t> starts = RecordStarts(b);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<ByteVector> out;
  for (int i = 0; i < 3; ++i) {
    ByteVector flipped = b;
    for (int k = 0; k < 4; ++k) {
      flipped[pick(flipped.size())] ^= static_cast<uint8_t>(1u << pick(8));
    }
    out.push_back(flipped);
  }
  for (const unsigned length : {0xFFFFu, 0x0000u, 0x8000u}) {
    ByteVector lengths = b;
    const size_t at = starts[1 + pick(starts.size() - 1)] + 2;
    lengths[at] = static_cast<uint8_t>(length);
    lengths[at + 1] = static_cast<uint8_t>(length >> 8);
    out.push_back(lengths);
  }
  ByteVector inserted = b;
  const auto at = static_cast<std::ptrdiff_t>(starts[1 + pick(starts.size() - 1)]);
  // Each byte goes in at the same offset, so the last one drawn comes first.
  for (int k = 0; k < 3; ++k) {
    inserted.insert(inserted.begin() + at, static_cast<uint8_t>(random()));
  }
  out.push_back(inserted);
  return out;
}

}  // namespace qpwb
