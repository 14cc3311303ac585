// Replaces src/core/platform_memory.cpp in the benchmark programs. Each block
// carries its size in a header so that a free knows what it releases.
#include "counting_memory.h"

#include <cstdlib>
#include <cstring>

#include "core/platform_memory.h"

namespace qpwbench {
namespace {

MemoryCounts gCounts;

// Keeps the block that follows aligned as calloc's own.
constexpr size_t kHeader = alignof(std::max_align_t);

void Hold(size_t size) {
  gCounts.held += size;
  if (gCounts.held > gCounts.peak) {
    gCounts.peak = gCounts.held;
  }
}

size_t SizeOf(void *block) {
  size_t size = 0;
  std::memcpy(&size, static_cast<char *>(block) - kHeader, sizeof size);
  return size;
}

}  // namespace

MemoryCounts &PlatformCounts() {
  return gCounts;
}

void ResetPlatformCounts() {
  gCounts.allocations = 0;
  gCounts.frees = 0;
  gCounts.peak = gCounts.held;
}

}  // namespace qpwbench

namespace qpw {

using qpwbench::gCounts;

void *PlatformAlloc(size_t size) {
  auto *raw = static_cast<char *>(std::calloc(1, qpwbench::kHeader + size));
  if (raw == nullptr) {
    return nullptr;
  }
  std::memcpy(raw, &size, sizeof size);
  ++gCounts.allocations;
  qpwbench::Hold(size);
  return raw + qpwbench::kHeader;
}

void *PlatformResize(void *block, size_t oldSize, size_t size) {
  if (block == nullptr) {
    return PlatformAlloc(size);
  }
  const size_t had = qpwbench::SizeOf(block);
  auto *raw = static_cast<char *>(
      std::realloc(static_cast<char *>(block) - qpwbench::kHeader, qpwbench::kHeader + size));
  if (raw == nullptr) {
    return nullptr;
  }
  if (size > oldSize) {
    std::memset(raw + qpwbench::kHeader + oldSize, 0, size - oldSize);
  }
  std::memcpy(raw, &size, sizeof size);
  ++gCounts.allocations;
  gCounts.held -= had;
  qpwbench::Hold(size);
  return raw + qpwbench::kHeader;
}

void PlatformFree(void *block) {
  if (block == nullptr) {
    return;
  }
  ++gCounts.frees;
  gCounts.held -= qpwbench::SizeOf(block);
  std::free(static_cast<char *>(block) - qpwbench::kHeader);
}

}  // namespace qpw
