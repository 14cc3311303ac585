/*
 * Hands events to Module.qpwEvent with a copy of their bytes, so a caller may reuse its memory
 * once Send returns. ChunkBuffer relies on that: it gathers stream output in one fixed buffer,
 * sends it when full or flushed, and fills it again.
 */
#include "page_events.h"

#include <emscripten.h>

namespace {

// The worker decodes texts as UTF-8 and keeps chunks as bytes.
EM_JS(void, qpw_send_event, (int event, const char *data, size_t length),
      { Module["qpwEvent"](event, HEAPU8.slice(data, data + length)); });

constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

namespace qpwweb {

void Send(Event event, std::string_view data) {
  qpw_send_event(static_cast<int>(event), data.data(), data.size());
}

ChunkBuffer::ChunkBuffer() : buffer_(kChunkBytes, '\0') {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ChunkBuffer::int_type ChunkBuffer::overflow(int_type c) {
  // Emptying the buffer first makes room for c below.
  sync();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int ChunkBuffer::sync() {
  const size_t used = static_cast<size_t>(pptr() - pbase());
  if (used > 0) {
    Send(Event::kChunk, std::string_view(pbase(), used));
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return 0;
}

}  // namespace qpwweb
