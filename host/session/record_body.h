// A record body the library passed to a host routine, read field by field
// little-endian; a field that lies beyond the body's length is absent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qpwhost {

struct RecordBody {
  const std::vector<uint8_t> &bytes;

  bool Has(size_t offset, size_t width) const { return offset + width <= bytes.size(); }
  uint16_t U16(size_t offset) const {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  }
  int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
  }
  // Bytes from `offset` up to a NUL, at most `limit` of them, within the body.
  std::vector<uint8_t> Text(size_t offset, size_t limit) const {
    std::vector<uint8_t> text;
    for (size_t i = offset; i < bytes.size() && i - offset < limit && bytes[i] != 0; ++i) {
      text.push_back(bytes[i]);
    }
    return text;
  }
  // `count` bytes from `offset`, cut to the body.
  std::vector<uint8_t> Slice(size_t offset, size_t count) const {
    if (offset >= bytes.size()) {
      return {};
    }
    const size_t end = offset + std::min(count, bytes.size() - offset);
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                bytes.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // The field at `offset` into *field when the body reaches that far.
  void Take(size_t offset, uint16_t *field) const {
    if (Has(offset, 2)) {
      *field = U16(offset);
    }
  }
  void Take(size_t offset, int16_t *field) const {
    if (Has(offset, 2)) {
      *field = I16(offset);
    }
  }
  void Take(size_t offset, uint32_t *field) const {
    if (Has(offset, 4)) {
      *field = U32(offset);
    }
  }
  void Take(size_t offset, uint8_t *field) const {
    if (Has(offset, 1)) {
      *field = bytes[offset];
    }
  }
};

}  // namespace qpwhost
