// Moving over what is left of a notebook record's body.
#pragma once

#include <cstdint>

#include "input/local_file.h"

namespace qpw {

// Skips the rest of a body of `length` bytes of which `read` have been read;
// nothing when the reads already reached or passed the body's end.
inline void SkipRestOfBody(uint32_t length, uint32_t read, LocalFile *file) {
  if (length <= read) {
    return;
  }
  const uint32_t count = length - read;
  // A skip that ends inside the buffer is the seek's step within it.
  if (file->bytesLeft > 0 && count < static_cast<uint32_t>(file->bytesLeft)) {
    LocalAdvance(file, count);
    return;
  }
  LocalSeek(file, static_cast<int32_t>(count), kSeekCurrent);
}

// The same by reading the bytes one by one.
inline void ReadRestOfBody(uint32_t length, uint32_t read, LocalFile *file) {
  if (length > read) {
    LocalSkipBytes(file, length - read);
  }
}

}  // namespace qpw
