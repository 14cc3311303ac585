// The pages the reader keeps: earlier fills of its 2048-byte buffer, each
// with the file position and count of bytes the host gave for it, so that a
// seek back into one serves its bytes without asking the host again.
//
// A cell cursor that delivers column-major records row by row leaves the
// buffer for another column's region at nearly every cell, and a styled cell
// seeks to the style table and back; with the pages kept, each region costs
// one host read per 2048 bytes, as a sequential read would.
//
// Pages never nest: a fill that covers a kept page whole replaces it, so the
// pages ordered by position are ordered by end too, and the one page that can
// hold a position is the last one that starts at or before it. Pages may
// overlap (a fill from a position that is not the end of a kept page); each
// page knows which of its positions no other page holds. A position is
// looked up in the page served before the current one, then in the page its
// 2048-byte block was last found in, and only then by a binary search. When
// every page holds bytes, a fill takes one not served for the longest while
// as far as a clock can tell: a hand goes round the pages, sparing once each
// page served since it last passed.
#pragma once

#include <cstdint>

namespace qpw {

// Slots of the block-to-page hints (a power of two); a block is 2048 bytes,
// the size of the buffer, so a notebook of up to 32 MiB has a slot for every
// block and larger ones share them.
constexpr uint32_t kPageHintSlots = 16384;
constexpr uint32_t kPageBlockShift = 11;

struct LocalPage {
  uint32_t pos;   // file position of the page's first byte
  uint32_t held;  // bytes held; 0: the page is free
  uint8_t *data;
  uint16_t served;    // 1: served since the clock's hand last passed
  uint16_t nextFree;  // the next page of the free list, or kNoPage
  // The positions from pos + aloneFrom to before pos + aloneTo are held by no
  // other kept page: a seek to one of them serves this page whichever page it
  // looks at first. Both 0 for a free page.
  uint16_t aloneFrom;
  uint16_t aloneTo;
};

struct LocalPages {
  uint16_t count;     // pages, the reader's own buffer (page 0) among them
  uint16_t hand;      // the page the clock's hand is on
  uint32_t used;      // pages holding bytes, listed in `order`
  uint16_t free;      // first free page, or kNoPage
  uint16_t current;   // the page served last
  uint16_t previous;  // the page served before it
  // The page a look-up keeps in mind (LocalPagesWatch), or kNoPage; changes
  // counts every change to it that such a look-up depends on: to its bytes,
  // to the positions it holds alone and to the hints that name it.
  uint16_t watched;
  uint32_t changes;
  LocalPage *page;  // count entries
  uint16_t *order;  // used entries: the indices of the pages holding bytes, by position
  uint16_t *hint;   // kPageHintSlots entries: a page that held a position of the block
};

constexpr uint16_t kNoPage = 0xFFFF;

// Pages for `count` pages (2 to kLocalPageCount) of kLocalBufferSize bytes.
// Page 0 is `buffer` and holds `held` bytes of position `pos` (none when
// `held` is 0). nullptr when memory is short.
LocalPages *LocalPagesCreate(uint8_t *buffer, uint32_t pos, uint32_t held, uint32_t count);

void LocalPagesFree(LocalPages *pages);

// The binary search of LocalPagesFind, which also updates the hint of the
// block of `pos`.
uint16_t LocalPagesSearch(LocalPages *pages, uint32_t pos);

// Whether page `index` holds `pos`. The hints and `previous` may name a page
// that has been given up or refilled since, which holds `pos` or not like any
// other; a free page holds 0 bytes, so it holds no position.
inline bool LocalPageHolds(const LocalPages *pages, uint16_t index, uint32_t pos) {
  const LocalPage &page = pages->page[index];
  return pos - page.pos < page.held;
}

// The hint slot of the block of `pos`.
inline uint16_t &LocalPageHint(LocalPages *pages, uint32_t pos) {
  return pages->hint[(pos >> kPageBlockShift) & (kPageHintSlots - 1)];
}

inline uint16_t LocalPageHint(const LocalPages *pages, uint32_t pos) {
  return pages->hint[(pos >> kPageBlockShift) & (kPageHintSlots - 1)];
}

// The page holding the byte at `pos`, or kNoPage.
inline uint16_t LocalPagesFind(LocalPages *pages, uint32_t pos) {
  if (LocalPageHolds(pages, pages->previous, pos)) {
    return pages->previous;
  }
  const uint16_t hint = LocalPageHint(pages, pos);
  return LocalPageHolds(pages, hint, pos) ? hint : LocalPagesSearch(pages, pos);
}

// Makes page `index` (holding bytes) the one served now.
inline void LocalPagesTouch(LocalPages *pages, uint16_t index) {
  pages->page[index].served = 1;
  if (index != pages->current) {
    pages->previous = pages->current;
    pages->current = index;
  }
}

// Makes page `index` the watched one; a change of the watched page counts
// as a change.
inline void LocalPagesWatch(LocalPages *pages, uint16_t index) {
  if (pages->watched != index) {
    pages->watched = index;
    ++pages->changes;
  }
}

// A page to fill: a free one, else the one the clock gives up, which is
// forgotten.
uint16_t LocalPagesTake(LocalPages *pages);

// Records that page `index` (from LocalPagesTake) holds `held` bytes of
// position `pos`, which no kept page holds, and makes it the one served now;
// kept pages inside its range are forgotten. With `held` 0 (the end of the
// file) the page is free again.
void LocalPagesKeep(LocalPages *pages, uint16_t index, uint32_t pos, uint32_t held);

}  // namespace qpw
