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
// hold a position is the last one that starts at or before it. A position is
// looked up in the page served before the current one, then in the page its
// 2048-byte block was last found in, and only then by a binary search. When
// every page holds bytes, a fill takes one not served for the longest while
// as far as a clock can tell: a hand goes round the pages, sparing once each
// page served since it last passed.
#pragma once

#include <cstdint>

namespace qpw {

// Slots of the block-to-page hints (a power of two).
constexpr uint32_t kPageHintSlots = 2048;

struct LocalPage {
  uint32_t pos;   // file position of the page's first byte
  uint32_t held;  // bytes held; 0: the page is free
  uint8_t *data;
  uint16_t served;    // 1: served since the clock's hand last passed
  uint16_t nextFree;  // the next page of the free list, or kNoPage
};

struct LocalPages {
  uint32_t count;     // pages, the reader's own buffer (page 0) among them
  uint32_t used;      // pages holding bytes, listed in `order`
  uint32_t hand;      // the page the clock's hand is on
  uint16_t free;      // first free page, or kNoPage
  uint16_t current;   // the page served last
  uint16_t previous;  // the page served before it
  LocalPage *page;    // count entries
  uint16_t *order;    // used entries: the indices of the pages holding bytes, by position
  uint16_t *hint;     // kPageHintSlots entries: a page that held a position of the block
};

constexpr uint16_t kNoPage = 0xFFFF;

// Pages for `count` pages (2 to kLocalPageCount) of kLocalBufferSize bytes.
// Page 0 is `buffer` and holds `held` bytes of position `pos` (none when
// `held` is 0). nullptr when memory is short.
LocalPages *LocalPagesCreate(uint8_t *buffer, uint32_t pos, uint32_t held, uint32_t count);

void LocalPagesFree(LocalPages *pages);

// The page holding the byte at `pos`, or kNoPage.
uint16_t LocalPagesFind(LocalPages *pages, uint32_t pos);

// Makes page `index` (holding bytes) the one served now.
void LocalPagesTouch(LocalPages *pages, uint16_t index);

// A page to fill: a free one, else the one the clock gives up, which is
// forgotten.
uint16_t LocalPagesTake(LocalPages *pages);

// Records that page `index` (from LocalPagesTake) holds `held` bytes of
// position `pos`, which no kept page holds, and makes it the one served now;
// kept pages inside its range are forgotten. With `held` 0 (the end of the
// file) the page is free again.
void LocalPagesKeep(LocalPages *pages, uint16_t index, uint32_t pos, uint32_t held);

}  // namespace qpw
