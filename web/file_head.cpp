// The first check of a file the page is given: its head alone, read before
// anything is copied into the module, so that a file of any size that is no
// notebook of a version the reader knows is refused at once.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/qpwhost.h"
#include "page_events.h"

extern "C" {

// 1 when the file whose first `size` bytes are at `head` (all of it when it
// is that short) may be a notebook the reader knows; else sends the kRefused
// line qpwview writes for it and returns 0.
EMSCRIPTEN_KEEPALIVE int qpw_check_head(const uint8_t *head, size_t size, const char *name) {
  const std::vector<uint8_t> bytes(head, head + size);
  qpwhost::ReadOptions options;
  options.checkBeside = true;  // the head only: the records are checked with the whole file
  const qpwhost::ReadResult checked =
      qpwhost::CheckSource(qpwhost::Source::Bytes(bytes, name), options);
  if (checked.status == qpwhost::ReadStatus::kComplete) {
    return 1;
  }
  qpwweb::Send(qpwweb::Event::kRefused, checked.message);
  return 0;
}

}  // extern "C"
