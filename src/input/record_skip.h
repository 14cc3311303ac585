// Moving over what is left of a notebook record's body.
#pragma once

#include <cstdint>

#include "input/local_file.h"

namespace qpw {

// Skips the rest of a body of `length` bytes of which `read` have been read;
// nothing when the reads already reached or passed the body's end.
inline void SkipRestOfBody(uint32_t length, uint32_t read, LocalFile *file) {
  if (length > read) {
    LocalSeek(file, static_cast<int32_t>(length - read), kSeekCurrent);
  }
}

// The same by reading the bytes one by one.
inline void ReadRestOfBody(uint32_t length, uint32_t read, LocalFile *file) {
  if (length > read) {
    LocalSkipBytes(file, length - read);
  }
}

}  // namespace qpw
