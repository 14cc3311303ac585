/*
 * Forwards to the C heap and raises a size of 0 to one byte, because realloc with 0 may free the
 * block and return null.
 */
#include "core/platform_memory.h"

#include <cstdlib>
#include <cstring>

namespace qpw {

void *PlatformAlloc(size_t size) {
  return std::calloc(1, size == 0 ? 1 : size);
}

void *PlatformResize(void *block, size_t oldSize, size_t size) {
  void *grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown != nullptr && size > oldSize) {
    std::memset(static_cast<char *>(grown) + oldSize, 0, size - oldSize);
  }
  return grown;
}

void PlatformFree(void *block) {
  std::free(block);
}

}  // namespace qpw
