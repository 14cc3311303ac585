#include "sheet/label_cell.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "sheet/cell_values.h"
#include "sheet/style.h"

namespace qpw {
namespace {

// A byte that ends a later piece: what the reader returns at the end of the file.
constexpr uint8_t kEndOfFileByte = 0xFF;

// Reads the next piece of the text into textBuf: at most kTextBufSize bytes,
// stopping after a NUL and before the text byte at `limit` (the record's end);
// `done` bytes of the text were read before. Returns the bytes stored. The
// bytes in the buffer are taken in one step, the others one by one.
uint16_t ReadPiece(int32_t done, int32_t limit, FilterState *st) {
  LocalFile *file = st->file;
  const int32_t room = limit - done < kTextBufSize ? limit - done : kTextBufSize;
  int32_t stored = 0;
  const int32_t held = file->bytesLeft < room ? file->bytesLeft : room;
  if (held > 0) {
    const uint8_t *bytes = file->readPtr;
    const auto *nul =
        static_cast<const uint8_t *>(std::memchr(bytes, 0, static_cast<size_t>(held)));
    stored = nul != nullptr ? static_cast<int32_t>(nul - bytes) + 1 : held;
    std::memcpy(st->textBuf, bytes, static_cast<size_t>(stored));
    LocalAdvance(file, static_cast<uint32_t>(stored));
    if (nul != nullptr) {
      return static_cast<uint16_t>(stored);
    }
  }
  while (stored < room) {
    const auto byte = static_cast<uint8_t>(LocalGetByte(file));
    st->textBuf[stored++] = static_cast<char>(byte);
    if (byte == 0) {
      break;
    }
  }
  return static_cast<uint16_t>(stored);
}

}  // namespace

int32_t EmitLabelText(int32_t limit, FilterState *st) {
  int32_t done = 0;
  bool first = true;
  for (;;) {
    const uint16_t stored = ReadPiece(done, limit, st);
    uint16_t count = stored;
    uint16_t more = 0;
    if (stored > 0) {
      const auto last = static_cast<uint8_t>(st->textBuf[stored - 1]);
      if (last == 0 || (!first && last == kEndOfFileByte)) {
        count = static_cast<uint16_t>(stored - 1);
      } else if (done + stored < limit) {
        more = 1;
      }
    }
    if (first) {
      CallEmitTextCell(st->textCellHeader, count, st->textBuf, more, st);
    } else {
      CallEmitTextMore(count, st->textBuf, more, st);
    }
    done += stored;
    if (more == 0) {
      return done;
    }
    first = false;
  }
}

uint16_t EmitLabelCell(uint16_t style, FilterState *st) {
  SetLabelLayout(LocalGetByte(st->file), style, st);
  const int32_t limit = static_cast<int32_t>(st->recLen) - kLabelTextOffset;
  return static_cast<uint16_t>(1 + EmitLabelText(limit, st));
}

}  // namespace qpw
