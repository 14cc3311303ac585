#include "input/local_file.h"

#include "core/platform_memory.h"
#include "input/local_pages.h"

namespace qpw {
namespace {

// The kept pages, made when the reader is about to leave a filled buffer for
// the first time (which then becomes page 0); nullptr for the single buffer.
LocalPages *Pages(LocalFile *file) {
  if (file->pages == nullptr && file->pageLimit > 1 && file->bytesHeld != 0) {
    file->pages = LocalPagesCreate(file->buffer, file->bufferPos, file->bytesHeld, file->pageLimit);
    if (file->pages == nullptr) {
      file->pageLimit = 1;
    }
  }
  return file->pages;
}

// Fills the buffer from the host at bufferPos, as a kept page when there are
// pages, and leaves it unread. The host's position is checked first (a tell,
// and a seek when it differs); their results are not checked: a failed read
// ends the file. Returns bytesHeld; at the end of the file (0) the reading
// position stays as it was.
uint32_t FillFromHost(LocalFile *file, LocalPages *pages) {
  HostFile *host = file->hostFile;
  uint32_t hostPos = 0;
  if (host->tell(host, &hostPos) != 0 || hostPos != file->bufferPos) {
    host->seek(host, kSeekSet, static_cast<int32_t>(file->bufferPos));
  }
  const uint16_t index = pages != nullptr ? LocalPagesTake(pages) : 0;
  uint8_t *dest = pages != nullptr ? pages->page[index].data : file->buffer;
  uint32_t got = 0;
  if (host->read(host, dest, kLocalBufferSize, &got) != 0) {
    got = 0;
  }
  // A host that claims more than it was asked for is not believed beyond the buffer.
  file->bytesHeld = got > kLocalBufferSize ? kLocalBufferSize : got;
  if (pages != nullptr) {
    LocalPagesKeep(pages, index, file->bufferPos, file->bytesHeld);
  }
  if (file->bytesHeld != 0) {
    file->page = dest;
    file->bytesLeft = static_cast<int32_t>(file->bytesHeld);
    file->readPtr = dest;
  }
  return file->bytesHeld;
}

}  // namespace

LocalFile *LocalFileOpen(HostFile *hostFile, uint32_t pageLimit) {
  auto *file = static_cast<LocalFile *>(PlatformAlloc(sizeof(LocalFile)));
  if (file == nullptr) {
    return nullptr;
  }
  file->hostFile = hostFile;
  file->bufferPos = 0;
  file->bytesHeld = 0;
  file->bytesLeft = 0;
  file->readPtr = file->buffer;
  file->page = file->buffer;
  file->pages = nullptr;
  file->pageLimit = pageLimit < 1 ? 1 : pageLimit > kLocalPageCount ? kLocalPageCount : pageLimit;
  file->atEnd = false;
  return file;
}

HostFile *LocalFileClose(LocalFile *file) {
  HostFile *hostFile = file->hostFile;
  LocalPagesFree(file->pages);
  PlatformFree(file);
  return hostFile;
}

uint16_t LocalFill(LocalFile *file) {
  LocalPages *pages = Pages(file);
  file->bufferPos += file->bytesHeld;
  if (file->atEnd) {
    return kEndOfFile;
  }
  if (pages != nullptr) {
    const uint16_t kept = LocalPagesFind(pages, file->bufferPos);
    if (kept != kNoPage) {
      LocalServePage(file, kept, file->bufferPos - pages->page[kept].pos);
      --file->bytesLeft;
      return *file->readPtr++;
    }
  }
  if (FillFromHost(file, pages) == 0) {
    file->atEnd = true;
    return kEndOfFile;
  }
  --file->bytesLeft;
  return *file->readPtr++;
}

uint16_t LocalGetWordByBytes(LocalFile *file) {
  const uint16_t low = LocalGetByte(file);
  const uint16_t high = LocalGetByte(file);
  return static_cast<uint16_t>((low & 0xFFu) + (static_cast<uint32_t>(high) << 8));
}

void LocalGetBytesOneByOne(LocalFile *file, uint8_t *out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    out[i] = static_cast<uint8_t>(LocalGetByte(file));
  }
}

void LocalSkipBytesFilling(LocalFile *file, uint32_t count) {
  while (count > 0) {
    if (file->bytesLeft > 0) {
      const uint32_t here = count < static_cast<uint32_t>(file->bytesLeft)
                                ? count
                                : static_cast<uint32_t>(file->bytesLeft);
      file->bytesLeft -= static_cast<int32_t>(here);
      file->readPtr += here;
      count -= here;
    } else {
      LocalGetByte(file);
      --count;
    }
  }
}

int16_t LocalSeekFromEnd(LocalFile *file, int32_t offset) {
  HostFile *host = file->hostFile;
  uint32_t end = 0;
  if (host->seek(host, kSeekEnd, offset) != 0 || host->tell(host, &end) != 0) {
    return -1;
  }
  // The same as a seek to `end` from the start.
  return LocalSeek(file, static_cast<int32_t>(end), kSeekSet);
}

int16_t LocalSeekSearching(LocalFile *file, uint32_t target) {
  LocalPages *pages = Pages(file);
  if (pages != nullptr) {
    const uint16_t kept = LocalPagesSearch(pages, target);
    if (kept != kNoPage) {
      LocalServePage(file, kept, target - pages->page[kept].pos);
      return 0;
    }
    // A target a little past the end of a whole buffer, where no page is
    // kept (a skip over a body that runs on past it): the page that follows
    // the buffer is filled, as a read on would fill it, so that the kept
    // pages leave no gap that a later seek would have to fill again. A host
    // that serves less than whole buffers would not reach the target so.
    const uint32_t end = file->bufferPos + file->bytesHeld;
    if (file->bytesHeld == kLocalBufferSize && target >= end && target - end < kLocalBufferSize &&
        LocalPagesFind(pages, end) == kNoPage) {
      file->bufferPos = end;
      file->bytesHeld = 0;
      file->bytesLeft = 0;
      if (FillFromHost(file, pages) > target - end) {
        file->bytesLeft -= static_cast<int32_t>(target - end);
        file->readPtr += target - end;
        return 0;
      }
    }
  }
  file->bytesLeft = 0;
  file->bytesHeld = 0;
  file->bufferPos = target;
  HostFile *host = file->hostFile;
  return host->seek(host, kSeekSet, static_cast<int32_t>(target)) != 0 ? -1 : 0;
}

int16_t LocalSeekOutside(LocalFile *file, uint32_t target) {
  file->atEnd = false;
  LocalPages *pages = file->pages;
  if (pages == nullptr) {
    return LocalSeekSearching(file, target);
  }
  const uint16_t kept = LocalNearPage(pages, target);
  if (kept == kNoPage) {
    return LocalSeekSearching(file, target);
  }
  LocalServePage(file, kept, target - pages->page[kept].pos);
  return 0;
}

const uint8_t *LocalLookAtOverlapping(LocalFile *file, uint32_t pos, uint32_t count) {
  const uint32_t inBuffer = pos - file->bufferPos;
  if (pos >= file->bufferPos && inBuffer < file->bytesHeld) {
    // The seek there stays in the buffer, and so does the one back unless
    // the reader stands at the buffer's end.
    return file->bytesLeft > 0 && file->bytesHeld - inBuffer >= count ? file->page + inBuffer
                                                                      : nullptr;
  }
  LocalPages *pages = file->pages;
  if (pages == nullptr) {
    return nullptr;
  }
  // The seek there serves a page found without a search, and the reads stay
  // in it; the seek back leaves it for the page served before it, the current
  // one, which must hold the position.
  const uint16_t kept = LocalNearPage(pages, pos);
  if (kept == kNoPage) {
    return nullptr;
  }
  const uint16_t current = pages->current;
  const LocalPage &page = pages->page[kept];
  const uint32_t offset = pos - page.pos;
  const uint32_t back = LocalTell(file);
  if (kept == current || page.held - offset < count || LocalPageHolds(pages, kept, back) ||
      !LocalPageHolds(pages, current, back)) {
    return nullptr;
  }
  file->atEnd = false;
  LocalPagesTouch(pages, kept);
  LocalServePage(file, current, back - pages->page[current].pos);
  return page.data + offset;
}

}  // namespace qpw
