// SHA-256 digests of files and bytes, for the manifest of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qpwhost {

// A digest made in pieces: Sha256Start, Sha256Add as the bytes come,
// Sha256Hex once at the end.
struct Sha256 {
  uint32_t h[8];
  uint8_t block[64];
  size_t used = 0;     // bytes in `block`
  uint64_t total = 0;  // bytes added
};

void Sha256Start(Sha256 *s);
void Sha256Add(const void *data, size_t size, Sha256 *s);
// The digest of everything added, as 64 lowercase hexadecimal digits; `s` is
// used up.
std::string Sha256Hex(Sha256 *s);

// The digest of the bytes.
std::string Sha256Of(const void *data, size_t size);

// The digest and size of the open file `fd` from its first byte (its
// position is left as it is); false with *error when it cannot be read.
bool Sha256OfFd(int fd, std::string *hex, uint64_t *size, std::string *error);

// The digest and size of the file at `path`, read in pieces; false with
// *error (the cause) when it cannot be read.
bool Sha256OfFile(const std::string &path, std::string *hex, uint64_t *size, std::string *error);

}  // namespace qpwhost
