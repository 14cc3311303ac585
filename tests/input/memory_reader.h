// A LocalFile over bytes held in memory, for the reader tests: the host file
// serves at most maxRead bytes per read (0: as many as asked) and the reader
// keeps at most pageLimit pages.
#pragma once

#include <cstdint>
#include <vector>

#include "host/file/memory_file.h"
#include "input/local_file.h"

namespace qpwtest {

struct MemoryReader {
  qpwhost::MemoryFile host;
  LocalFile *file;
  MemoryReader(const std::vector<uint8_t> &bytes, uint32_t maxRead, uint32_t pageLimit)
      : host(qpwhost::MakeMemoryFile(bytes.data(), bytes.size())) {
    host.maxReadBytes = maxRead;
    file = qpw::LocalFileOpen(&host.host, pageLimit);
  }
  ~MemoryReader() { qpw::LocalFileClose(file); }
  MemoryReader(const MemoryReader &) = delete;
  MemoryReader &operator=(const MemoryReader &) = delete;
};

}  // namespace qpwtest
