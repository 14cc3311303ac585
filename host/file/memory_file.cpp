/*
 * Serves reads, seeks and tells from the caller's buffer, all moving or reporting one shared
 * position. MakeMemoryFile sets up the callbacks, and the caller then sets knobs directly in the
 * fields. Each callback counts its call before it looks at its knob, so failed calls are counted
 * too.
 */
#include "host/file/memory_file.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace qpwhost {
namespace {

static_assert(std::is_standard_layout_v<MemoryFile>, "MemoryFile must start with its HostFile");

MemoryFile *Self(HostFile *file) {
  return reinterpret_cast<MemoryFile *>(file);
}

int32_t Unused(HostFile *) {
  return -1;
}

int32_t Read(HostFile *hostFile, void *dest, uint32_t wanted, uint32_t *got) {
  MemoryFile *file = Self(hostFile);
  ++file->readCalls;
  // With failReadsAfter at 2, calls 1 and 2 succeed and the third fails, leaving the position
  // alone.
  if (file->failReadsAfter != kNever && file->readCalls > file->failReadsAfter) {
    *got = 0;
    return -1;
  }
  // The test keeps the unsigned subtraction from wrapping after a seek past the end.
  size_t count = file->pos < file->size ? file->size - file->pos : 0;
  count = std::min<size_t>(count, wanted);
  if (file->maxReadBytes != 0) {
    count = std::min<size_t>(count, file->maxReadBytes);
  }
  // Skipped for 0 bytes, as data may then be null.
  if (count > 0) {
    std::memcpy(dest, file->data + file->pos, count);
  }
  file->pos += count;
  file->bytesServed += count;
  *got = static_cast<uint32_t>(count);
  return 0;
}

int32_t Seek(HostFile *hostFile, uint32_t mode, int32_t offset) {
  MemoryFile *file = Self(hostFile);
  ++file->seekCalls;
  if (file->failSeeks) {
    return -1;
  }
  int64_t base = 0;
  if (mode == 1) {
    base = static_cast<int64_t>(file->pos);
  } else if (mode == 2) {
    base = static_cast<int64_t>(file->size);
  } else if (mode != 0) {
    return -1;
  }
  const int64_t target = base + offset;
  // Keeps the position within what Tell can return in 32 bits.
  if (target < 0 || target > static_cast<int64_t>(UINT32_MAX)) {
    return -1;
  }
  file->pos = static_cast<size_t>(target);
  return 0;
}

int32_t Tell(HostFile *hostFile, uint32_t *pos) {
  MemoryFile *file = Self(hostFile);
  ++file->tellCalls;
  if (file->failTells) {
    return -1;
  }
  *pos = static_cast<uint32_t>(file->pos);
  return 0;
}

}  // namespace

MemoryFile MakeMemoryFile(const uint8_t *data, size_t size) {
  MemoryFile file{};
  file.host.op1 = Unused;
  file.host.read = Read;
  file.host.op3 = Unused;
  file.host.seek = Seek;
  file.host.tell = Tell;
  file.data = data;
  file.size = size;
  // The zero from the initializer would fail the very first read.
  file.failReadsAfter = kNever;
  return file;
}

void ResetCounters(MemoryFile *file) {
  // Also restarts the count that failReadsAfter is measured against.
  file->readCalls = 0;
  file->seekCalls = 0;
  file->tellCalls = 0;
  file->bytesServed = 0;
}

}  // namespace qpwhost
