// Little-endian loads and stores for wire records and record bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qpw {

inline void PutU16(uint8_t *buf, size_t offset, uint32_t value) {
  buf[offset] = static_cast<uint8_t>(value & 0xFFu);
  buf[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFFu);
}

inline void PutU32(uint8_t *buf, size_t offset, uint32_t value) {
  PutU16(buf, offset, value & 0xFFFFu);
  PutU16(buf, offset + 2, value >> 16);
}

inline void PutF64(uint8_t *buf, size_t offset, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(buf, offset, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
  PutU32(buf, offset + 4, static_cast<uint32_t>(bits >> 32));
}

inline uint16_t GetU16(const uint8_t *buf, size_t offset) {
  return static_cast<uint16_t>(buf[offset] | (buf[offset + 1] << 8));
}

inline uint32_t GetU32(const uint8_t *buf, size_t offset) {
  return static_cast<uint32_t>(GetU16(buf, offset)) |
         (static_cast<uint32_t>(GetU16(buf, offset + 2)) << 16);
}

inline double GetF64(const uint8_t *buf, size_t offset) {
  const uint64_t bits = static_cast<uint64_t>(GetU32(buf, offset)) |
                        (static_cast<uint64_t>(GetU32(buf, offset + 4)) << 32);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace qpw
