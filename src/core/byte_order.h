// Little-endian loads and stores for wire records and record bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qpw {

// On a little-endian machine a wire field is the machine's own integer: it is
// copied whole (one load or store); elsewhere it is put together byte by byte.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kLittleEndianHost = true;
#else
constexpr bool kLittleEndianHost = false;
#endif

// Keeps the low 16 bits only: 0x12345 is stored as 45 23. The caller provides the two bytes at the
// offset.
inline void PutU16(uint8_t *buf, size_t offset, uint32_t value) {
  if (kLittleEndianHost) {
    const auto field = static_cast<uint16_t>(value);
    // A copy, not a pointer cast, because a field may lie at an unaligned offset.
    std::memcpy(buf + offset, &field, sizeof field);
    return;
  }
  buf[offset] = static_cast<uint8_t>(value & 0xFFu);
  buf[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFFu);
}

inline void PutU32(uint8_t *buf, size_t offset, uint32_t value) {
  if (kLittleEndianHost) {
    std::memcpy(buf + offset, &value, sizeof value);
    return;
  }
  // The low half goes first, so 0x11223344 becomes 44 33 22 11 on either kind of machine.
  PutU16(buf, offset, value & 0xFFFFu);
  PutU16(buf, offset + 2, value >> 16);
}

inline void PutU64(uint8_t *buf, size_t offset, uint64_t value) {
  if (kLittleEndianHost) {
    std::memcpy(buf + offset, &value, sizeof value);
    return;
  }
  PutU32(buf, offset, static_cast<uint32_t>(value & 0xFFFFFFFFu));
  PutU32(buf, offset + 4, static_cast<uint32_t>(value >> 32));
}

inline void PutF64(uint8_t *buf, size_t offset, double value) {
  uint64_t bits = 0;
  // The double's bits pass through an integer so that PutU64 settles their byte order; 1.0 is
  // 0x3FF0000000000000 and is stored as six zero bytes, then F0 3F.
  std::memcpy(&bits, &value, sizeof bits);
  PutU64(buf, offset, bits);
}

inline uint16_t GetU16(const uint8_t *buf, size_t offset) {
  if (kLittleEndianHost) {
    uint16_t field = 0;
    std::memcpy(&field, buf + offset, sizeof field);
    return field;
  }
  return static_cast<uint16_t>(buf[offset] | (buf[offset + 1] << 8));
}

inline uint32_t GetU32(const uint8_t *buf, size_t offset) {
  if (kLittleEndianHost) {
    uint32_t field = 0;
    std::memcpy(&field, buf + offset, sizeof field);
    return field;
  }
  // The high half is widened before the shift; left to promote to int, 0x8000 or more shifted by
  // 16 would not fit.
  return static_cast<uint32_t>(GetU16(buf, offset)) |
         (static_cast<uint32_t>(GetU16(buf, offset + 2)) << 16);
}

inline uint64_t GetU64(const uint8_t *buf, size_t offset) {
  if (kLittleEndianHost) {
    uint64_t field = 0;
    std::memcpy(&field, buf + offset, sizeof field);
    return field;
  }
  // Widened first here too, since shifting a 32-bit value by 32 is undefined.
  return static_cast<uint64_t>(GetU32(buf, offset)) |
         (static_cast<uint64_t>(GetU32(buf, offset + 4)) << 32);
}

inline double GetF64(const uint8_t *buf, size_t offset) {
  // Undoes PutF64: the integer is put in the machine's order first, then its bits are copied
  // unchanged, with no numeric conversion.
  const uint64_t bits = GetU64(buf, offset);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace qpw
