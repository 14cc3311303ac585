#include "oom/faulty_memory.h"

#include <cstdlib>
#include <cstring>

#include "core/platform_memory.h"

namespace {

int gCountdown = -1;
size_t gLive = 0;

bool FailNow() {
  if (gCountdown < 0) {
    return false;
  }
  if (gCountdown == 0) {
    gCountdown = -1;
    return true;
  }
  --gCountdown;
  return false;
}

}  // namespace

namespace qpwtest {

void FailMemoryAfter(int successes) {
  gCountdown = successes;
}

size_t LiveBlocks() {
  return gLive;
}

}  // namespace qpwtest

namespace qpw {

void *PlatformAlloc(size_t size) {
  if (FailNow()) {
    return nullptr;
  }
  void *block = std::calloc(1, size == 0 ? 1 : size);
  if (block != nullptr) {
    ++gLive;
  }
  return block;
}

void *PlatformResize(void *block, size_t oldSize, size_t size) {
  if (FailNow()) {
    return nullptr;
  }
  void *grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown != nullptr && size > oldSize) {
    std::memset(static_cast<char *>(grown) + oldSize, 0, size - oldSize);
  }
  return grown;
}

void PlatformFree(void *block) {
  if (block != nullptr) {
    --gLive;
  }
  std::free(block);
}

}  // namespace qpw
