#include "host/cli/sha256.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qpwhost {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

uint32_t Rotate(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

void Compress(const uint8_t *block, Sha256 *s) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = static_cast<uint32_t>(block[4 * i]) << 24 |
           static_cast<uint32_t>(block[4 * i + 1]) << 16 |
           static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = s->h[0], b = s->h[1], c = s->h[2], d = s->h[3];
  uint32_t e = s->h[4], f = s->h[5], g = s->h[6], h = s->h[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                        kRound[i] + w[i];
    const uint32_t t2 =
        (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  s->h[0] += a;
  s->h[1] += b;
  s->h[2] += c;
  s->h[3] += d;
  s->h[4] += e;
  s->h[5] += f;
  s->h[6] += g;
  s->h[7] += h;
}

}  // namespace

void Sha256Start(Sha256 *s) {
  constexpr uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::memcpy(s->h, kStart, sizeof kStart);
  s->used = 0;
  s->total = 0;
}

void Sha256Add(const void *data, size_t size, Sha256 *s) {
  const uint8_t *p = static_cast<const uint8_t *>(data);
  s->total += size;
  while (size > 0) {
    if (s->used == 0 && size >= sizeof s->block) {
      Compress(p, s);
      p += sizeof s->block;
      size -= sizeof s->block;
      continue;
    }
    const size_t n = std::min(size, sizeof s->block - s->used);
    std::memcpy(s->block + s->used, p, n);
    s->used += n;
    p += n;
    size -= n;
    if (s->used == sizeof s->block) {
      Compress(s->block, s);
      s->used = 0;
    }
  }
}

std::string Sha256Hex(Sha256 *s) {
  // The padding: a one bit, zeros, and the length in bits as 64 big-endian bits.
  const uint64_t bits = s->total * 8;
  uint8_t pad[72] = {0x80};
  const size_t zeros = (s->used < 56 ? 56 : 120) - s->used;
  for (int i = 0; i < 8; ++i) {
    pad[zeros + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  }
  Sha256Add(pad, zeros + 8, s);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t word : s->h) {
    for (int shift = 28; shift >= 0; shift -= 4) {
      hex += kDigits[(word >> shift) & 15];
    }
  }
  return hex;
}

std::string Sha256Of(const void *data, size_t size) {
  Sha256 s;
  Sha256Start(&s);
  Sha256Add(data, size, &s);
  return Sha256Hex(&s);
}

bool Sha256OfFd(int fd, std::string *hex, uint64_t *size, std::string *error) {
  Sha256 s;
  Sha256Start(&s);
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(s.total));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      *error = std::strerror(errno);
      return false;
    }
    if (n == 0) {
      break;
    }
    Sha256Add(buffer, static_cast<size_t>(n), &s);
  }
  *size = s.total;
  *hex = Sha256Hex(&s);
  return true;
}

bool Sha256OfFile(const std::string &path, std::string *hex, uint64_t *size, std::string *error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  const bool read = Sha256OfFd(fd, hex, size, error);
  close(fd);
  return read;
}

}  // namespace qpwhost
