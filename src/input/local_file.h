// The buffered reader over the host's file object. Every byte of the notebook
// reaches the library through LocalGetByte; a byte already in the buffer costs
// one decrement, one test and one pointer step.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/cold_path.h"
#include "input/local_pages.h"
#include "qpwfilter.h"

constexpr uint32_t kLocalBufferSize = 2048;

// Pages of kLocalBufferSize bytes the reader keeps at most, its own buffer
// among them: one for each of 256 columns being read, the style table's, and
// room for pages that are no longer read to age out. With their tables they
// take one block of 808 KiB (input/local_pages.h), the reader's whole memory
// beside its own record, whatever the size of the notebook.
constexpr uint32_t kLocalPageCount = 384;

// What every read returns at (and past) the end of the file.
constexpr uint16_t kEndOfFile = 65535;

// The library's reader state. The current position is always
// bufferPos + bytesHeld - bytesLeft. bytesLeft goes negative when a read finds
// the buffer exhausted; it is 32 bits wide so that any number of reads past
// the end of the file keeps it negative.
//
// The bytes of the buffer start at `page`: `buffer` itself, or one of the
// earlier fills the reader keeps (input/local_pages.h). A seek or a fill that
// lands in a kept page serves it in place of asking the host, so every read
// returns the bytes the host gave for that position when it was first read,
// and LocalTell and LocalSeek mean what they mean with the single buffer.
// Only the host operations differ: a skip a little past a whole buffer fills
// the page that follows it rather than one from the skip's end, and reads
// that come back to bytes already read ask the host for nothing.
struct LocalFile {
  int32_t bytesLeft;
  uint32_t bytesHeld;
  uint32_t bufferPos;
  uint8_t buffer[kLocalBufferSize];
  const uint8_t *readPtr;
  HostFile *hostFile;
  const uint8_t *page;     // first byte of the buffer being served
  qpw::LocalPages *pages;  // kept pages; nullptr until the reader first leaves a filled buffer
  uint32_t pageLimit;      // pages to keep, the buffer among them; 1: the single buffer only
  // The last fill found the end of the file at bufferPos: later fills there
  // return kEndOfFile without asking the host again (a body read byte by byte
  // past the end would otherwise cost a host read per byte). A seek clears it.
  bool atEnd;
};

namespace qpw {

// A new reader over `hostFile` positioned at 0 that keeps up to `pageLimit`
// pages (1 to kLocalPageCount; 1 reads through the single buffer alone), or
// nullptr when memory is short. The kept pages are allocated, in one block,
// the first time the reader leaves a filled buffer; without the memory for
// them it reads through the single buffer.
LocalFile *LocalFileOpen(HostFile *hostFile, uint32_t pageLimit = kLocalPageCount);

// Frees the reader and returns the HostFile it wrapped.
HostFile *LocalFileClose(LocalFile *file);

// Refills the buffer from the current position; the first byte, or kEndOfFile.
uint16_t LocalFill(LocalFile *file);

// The next byte (0-255), or kEndOfFile at the end of the file.
inline uint16_t LocalGetByte(LocalFile *file) {
  if (--file->bytesLeft >= 0) {
    return *file->readPtr++;
  }
  return LocalFill(file);
}

// LocalGetWord by two LocalGetByte calls, where the buffer does not hold both.
uint16_t LocalGetWordByBytes(LocalFile *file);

// Two bytes, low byte first, as a 16-bit value (65535 at the end of the file;
// a word whose second byte lies past the end reads as first byte + 0xFF00).
inline uint16_t LocalGetWord(LocalFile *file) {
  if (file->bytesLeft >= 2) {
    // Both bytes are in the buffer: the two byte reads in one step.
    const uint8_t *bytes = file->readPtr;
    file->bytesLeft -= 2;
    file->readPtr = bytes + 2;
    return static_cast<uint16_t>(bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8));
  }
  return LocalGetWordByBytes(file);
}

// The next `count` bytes when the buffer holds them all, else nullptr; the
// position does not move. Reading them there and then LocalAdvance(count) is
// what `count` LocalGetByte calls would do: no fill is needed.
inline const uint8_t *LocalBytesAhead(const LocalFile *file, uint32_t count) {
  return file->bytesLeft >= static_cast<int32_t>(count) ? file->readPtr : nullptr;
}

// Moves past `count` bytes that LocalBytesAhead gave.
inline void LocalAdvance(LocalFile *file, uint32_t count) {
  file->bytesLeft -= static_cast<int32_t>(count);
  file->readPtr += count;
}

// LocalGetBytes by single LocalGetByte calls.
void LocalGetBytesOneByOne(LocalFile *file, uint8_t *out, uint32_t count);

// Reads `count` bytes into `out`, as one LocalGetByte each would (a byte past
// the end of the file is stored as 0xFF).
inline void LocalGetBytes(LocalFile *file, uint8_t *out, uint32_t count) {
  if (const uint8_t *bytes = LocalBytesAhead(file, count)) {
    std::memcpy(out, bytes, count);
    LocalAdvance(file, count);
    return;
  }
  LocalGetBytesOneByOne(file, out, count);
}

// Moves over `count` bytes exactly as `count` LocalGetByte calls would, with
// the same host operations at the same points (a fill where the buffer runs
// out, one per byte at the end of the file); the bytes in the buffer are
// passed over in one step.
void LocalSkipBytesFilling(LocalFile *file, uint32_t count);

inline void LocalSkipBytes(LocalFile *file, uint32_t count) {
  if (file->bytesLeft >= 0 && static_cast<uint32_t>(file->bytesLeft) >= count) {
    file->bytesLeft -= static_cast<int32_t>(count);
    file->readPtr += count;
    return;
  }
  LocalSkipBytesFilling(file, count);
}

// The current reading position.
inline uint32_t LocalTell(const LocalFile *file) {
  return file->bufferPos + file->bytesHeld - static_cast<uint32_t>(file->bytesLeft);
}

enum : uint16_t { kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// A seek from the end of the file (the host's seek and tell give the target).
int16_t LocalSeekFromEnd(LocalFile *file, int32_t offset);

// A seek to `target` that neither the buffer nor the two kept pages looked
// at first hold: a search of the kept pages, else the host.
int16_t LocalSeekSearching(LocalFile *file, uint32_t target);

// Serves kept page `index` from `offset` bytes into it, as a fill or an
// in-buffer seek would leave the buffer.
inline void LocalServePage(LocalFile *file, uint16_t index, uint32_t offset) {
  LocalPages *pages = file->pages;
  LocalPagesTouch(pages, index);
  const LocalPage &page = pages->page[index];
  file->bufferPos = page.pos;
  file->bytesHeld = page.held;
  file->page = page.data;
  file->bytesLeft = static_cast<int32_t>(page.held - offset);
  file->readPtr = page.data + offset;
}

// The kept page that a seek to `target` outside the buffer serves without a
// search: the page served before the current one (a seek back from the style
// table), then the page the target's block was last found in (a column's);
// kNoPage when neither holds it.
inline uint16_t LocalNearPage(LocalPages *pages, uint32_t target) {
  const uint16_t previous = pages->previous;
  if (LocalPageHolds(pages, previous, target)) {
    return previous;
  }
  const uint16_t hint = LocalPageHint(pages, target);
  return LocalPageHolds(pages, hint, target) ? hint : kNoPage;
}

// Whether page `index` holds `pos` and no other kept page does: a seek to
// `pos` outside the buffer then serves it whichever page it looks at first,
// and without a search.
inline bool LocalPageHoldsAlone(const LocalPages *pages, uint16_t index, uint32_t pos) {
  const LocalPage &page = pages->page[index];
  return pos - page.pos - page.aloneFrom < static_cast<uint32_t>(page.aloneTo - page.aloneFrom);
}

// LocalNearPage, found through the target's block hint when that page holds
// the target alone.
inline uint16_t LocalHintedPage(LocalPages *pages, uint32_t target) {
  const uint16_t hint = LocalPageHint(pages, target);
  return LocalPageHoldsAlone(pages, hint, target) ? hint : LocalNearPage(pages, target);
}

// A seek to `target`, which the buffer does not hold.
int16_t LocalSeekOutside(LocalFile *file, uint32_t target);

// Moves the reading position: mode 0 from the start, 1 from the current
// position, 2 from the end (any other mode counts as 0). 0, or -1 when a host
// operation failed (the reader still takes the requested position). A target
// in the buffer costs no more than a few byte reads: the record loops step
// back to headers and over short bodies all the time.
inline int16_t LocalSeek(LocalFile *file, int32_t offset, uint16_t mode) {
  if (mode == kSeekEnd) {
    return LocalSeekFromEnd(file, offset);
  }
  uint32_t target = static_cast<uint32_t>(offset);
  if (mode == kSeekCurrent) {
    target += LocalTell(file);
  }
  const uint32_t inBuffer = target - file->bufferPos;
  if (target >= file->bufferPos && inBuffer < file->bytesHeld) {
    file->bytesLeft = static_cast<int32_t>(file->bytesHeld - inBuffer);
    file->readPtr = file->page + inBuffer;
    return 0;
  }
  return LocalSeekOutside(file, target);
}

// LocalSeek(file, target, kSeekSet), with the kept pages looked at first
// inline (the seeks of the cell pass, one to another column's region for
// nearly every cell), then LocalBytesAhead(count) where the seek leaves the
// reader: the bytes at `target` when the buffer holds `count` of them, else
// nullptr.
QPW_IN_LINE const uint8_t *LocalSeekToAhead(LocalFile *file, uint32_t target, uint32_t count) {
  const uint32_t inBuffer = target - file->bufferPos;
  if (target >= file->bufferPos && inBuffer < file->bytesHeld) {
    const uint32_t left = file->bytesHeld - inBuffer;
    const uint8_t *bytes = file->page + inBuffer;
    file->bytesLeft = static_cast<int32_t>(left);
    file->readPtr = bytes;
    return left >= count ? bytes : nullptr;
  }
  file->atEnd = false;
  LocalPages *pages = file->pages;
  if (pages != nullptr) {
    const uint16_t kept = LocalHintedPage(pages, target);
    if (kept != kNoPage) {
      const LocalPage &page = pages->page[kept];
      const uint32_t offset = target - page.pos;
      LocalServePage(file, kept, offset);
      return page.held - offset >= count ? page.data + offset : nullptr;
    }
  }
  LocalSeekSearching(file, target);
  return LocalBytesAhead(file, count);
}

// LocalLookAt by the seeks' own rules, where another page may hold the target too.
QPW_COLD const uint8_t *LocalLookAtOverlapping(LocalFile *file, uint32_t pos, uint32_t count);

// The `count` bytes at `pos` as seeking there, reading `count` bytes and
// seeking back would read them, when that asks the host for nothing and
// brings the reader back to the buffer it stands in; the kept pages are marked
// as those seeks mark them. nullptr otherwise: the caller then seeks and reads
// itself. A style record is looked up so for nearly every styled cell.
// LocalLookAtAlone is the look where `pos` is held by one page alone (nullptr,
// with nothing changed, elsewhere); LocalLookAt also looks where pages overlap.
inline const uint8_t *LocalLookAtAlone(LocalFile *file, uint32_t pos, uint32_t count) {
  LocalPages *pages = file->pages;
  // With the reader inside the current page and `pos` held by one page alone,
  // the seek there serves that page and the one back the current page again,
  // at the same place: what is left of them is the marks on both pages, and
  // the target's page as the one served before the current.
  if (pages == nullptr || file->bytesLeft <= 0) {
    return nullptr;
  }
  const uint16_t current = pages->current;
  const uint16_t kept = LocalPageHint(pages, pos);
  const LocalPage &page = pages->page[kept];
  const uint32_t offset = pos - page.pos;
  if (pages->page[current].data != file->page || !LocalPageHoldsAlone(pages, kept, pos) ||
      page.held - offset < count) {
    return nullptr;
  }
  if (kept != current) {
    file->atEnd = false;
    pages->page[kept].served = 1;
    pages->page[current].served = 1;
    pages->previous = kept;
  }
  return page.data + offset;
}

inline const uint8_t *LocalLookAt(LocalFile *file, uint32_t pos, uint32_t count) {
  if (const uint8_t *bytes = LocalLookAtAlone(file, pos, count)) {
    return bytes;
  }
  return LocalLookAtOverlapping(file, pos, count);
}

}  // namespace qpw
