#include "input/local_pages.h"

#include <cstring>

#include "core/platform_memory.h"
#include "input/local_file.h"

namespace qpw {
namespace {

static_assert(kLocalPageCount < kNoPage, "page indices are 16-bit, kNoPage apart");
static_assert((kPageHintSlots & (kPageHintSlots - 1)) == 0, "hint slots are a power of two");

static_assert(1u << kPageBlockShift == kLocalBufferSize, "a block is one buffer long");

// One block holds the record, the page table, the order, the hints and the
// bytes of every page but page 0.
struct PagesLayout {
  size_t pageOffset;
  size_t orderOffset;
  size_t hintOffset;
  size_t dataOffset;
  size_t size;
};

PagesLayout LayOut(uint32_t count) {
  PagesLayout layout;
  layout.pageOffset =
      (sizeof(LocalPages) + alignof(LocalPage) - 1) / alignof(LocalPage) * alignof(LocalPage);
  layout.orderOffset = layout.pageOffset + sizeof(LocalPage) * count;
  layout.hintOffset = layout.orderOffset + sizeof(uint16_t) * count;
  layout.dataOffset = layout.hintOffset + sizeof(uint16_t) * kPageHintSlots;
  layout.size = layout.dataOffset + static_cast<size_t>(kLocalBufferSize) * (count - 1);
  return layout;
}

// The number of listed pages that start at or before `pos`.
uint32_t PagesStartingBy(const LocalPages *pages, uint32_t pos) {
  uint32_t low = 0;
  uint32_t high = pages->used;
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    if (pages->page[pages->order[mid]].pos <= pos) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

// Counts a change of page `index` when it is the watched one.
void NoteChange(LocalPages *pages, uint16_t index) {
  if (index == pages->watched) {
    ++pages->changes;
  }
}

// Points the hint of the block of `pos` at page `index`.
void SetHint(LocalPages *pages, uint32_t pos, uint16_t index) {
  uint16_t &hint = LocalPageHint(pages, pos);
  if (hint != index) {
    NoteChange(pages, hint);
    hint = index;
  }
}

void MakeFree(LocalPages *pages, uint16_t index) {
  NoteChange(pages, index);
  pages->page[index].held = 0;
  pages->page[index].nextFree = pages->free;
  pages->free = index;
}

// Sets the positions that the pages listed from `first` to `last` (those that
// are listed) hold alone: all but those the pages listed before and after
// them also hold. Pages never nest, so the ends of the pages are in order too
// and only those two neighbours can share positions with a page.
void MarkAlone(LocalPages *pages, uint32_t first, uint32_t last) {
  for (uint32_t at = first; at <= last && at < pages->used; ++at) {
    LocalPage &page = pages->page[pages->order[at]];
    uint32_t from = 0;
    uint32_t to = page.held;
    if (at > 0) {
      const LocalPage &before = pages->page[pages->order[at - 1]];
      const uint32_t beforeEnd = before.pos + before.held - page.pos;
      if (before.pos + static_cast<uint64_t>(before.held) > page.pos) {
        from = beforeEnd < to ? beforeEnd : to;
      }
    }
    if (at + 1 < pages->used) {
      const LocalPage &after = pages->page[pages->order[at + 1]];
      if (after.pos - page.pos < to) {
        to = after.pos - page.pos;
      }
    }
    if (to < from) {
      from = 0;
      to = 0;
    }
    if (page.aloneFrom != from || page.aloneTo != to) {
      NoteChange(pages, pages->order[at]);
    }
    page.aloneFrom = static_cast<uint16_t>(from);
    page.aloneTo = static_cast<uint16_t>(to);
  }
}

// Forgets the page listed at `at` of `order`; with `toFree` it joins the free list.
void Forget(LocalPages *pages, uint32_t at, bool toFree) {
  const uint16_t index = pages->order[at];
  NoteChange(pages, index);
  std::memmove(pages->order + at, pages->order + at + 1, sizeof(uint16_t) * (pages->used - at - 1));
  --pages->used;
  pages->page[index].held = 0;
  pages->page[index].aloneFrom = 0;
  pages->page[index].aloneTo = 0;
  if (toFree) {
    MakeFree(pages, index);
  }
  MarkAlone(pages, at > 0 ? at - 1 : 0, at);
}

}  // namespace

LocalPages *LocalPagesCreate(uint8_t *buffer, uint32_t pos, uint32_t held, uint32_t count) {
  const PagesLayout layout = LayOut(count);
  auto *block = static_cast<uint8_t *>(PlatformAlloc(layout.size));
  if (block == nullptr) {
    return nullptr;
  }
  auto *pages = reinterpret_cast<LocalPages *>(block);
  pages->count = static_cast<uint16_t>(count);
  pages->current = 0;
  pages->previous = 0;
  pages->watched = kNoPage;
  pages->changes = 0;
  pages->page = reinterpret_cast<LocalPage *>(block + layout.pageOffset);
  pages->order = reinterpret_cast<uint16_t *>(block + layout.orderOffset);
  pages->hint = reinterpret_cast<uint16_t *>(block + layout.hintOffset);
  // Free pages are taken in index order.
  pages->free = kNoPage;
  for (uint32_t i = count; i-- > 0;) {
    LocalPage &page = pages->page[i];
    page.data = i == 0
                    ? buffer
                    : block + layout.dataOffset + static_cast<size_t>(kLocalBufferSize) * (i - 1);
    MakeFree(pages, static_cast<uint16_t>(i));
  }
  if (held != 0) {
    LocalPagesKeep(pages, LocalPagesTake(pages), pos, held);
  }
  return pages;
}

void LocalPagesFree(LocalPages *pages) {
  PlatformFree(pages);
}

uint16_t LocalPagesSearch(LocalPages *pages, uint32_t pos) {
  const uint32_t before = PagesStartingBy(pages, pos);
  if (before == 0 || !LocalPageHolds(pages, pages->order[before - 1], pos)) {
    return kNoPage;
  }
  SetHint(pages, pos, pages->order[before - 1]);
  return pages->order[before - 1];
}

uint16_t LocalPagesTake(LocalPages *pages) {
  if (pages->free != kNoPage) {
    const uint16_t index = pages->free;
    pages->free = pages->page[index].nextFree;
    return index;
  }
  // Every page holds bytes; one round spares each served page once, so the
  // hand stops within two rounds.
  for (;;) {
    LocalPage &page = pages->page[pages->hand];
    const uint16_t index = pages->hand;
    pages->hand = static_cast<uint16_t>(index + 1 == pages->count ? 0 : index + 1);
    if (page.served == 0) {
      Forget(pages, PagesStartingBy(pages, page.pos) - 1, false);
      return index;
    }
    page.served = 0;
  }
}

void LocalPagesKeep(LocalPages *pages, uint16_t index, uint32_t pos, uint32_t held) {
  NoteChange(pages, index);
  if (held == 0) {
    MakeFree(pages, index);
    return;
  }
  const uint32_t at = PagesStartingBy(pages, pos);
  const uint64_t end = static_cast<uint64_t>(pos) + held;
  while (at < pages->used) {
    const LocalPage &next = pages->page[pages->order[at]];
    if (next.pos + static_cast<uint64_t>(next.held) > end) {
      break;
    }
    Forget(pages, at, true);
  }
  std::memmove(pages->order + at + 1, pages->order + at, sizeof(uint16_t) * (pages->used - at));
  pages->order[at] = index;
  ++pages->used;
  LocalPage &page = pages->page[index];
  page.pos = pos;
  page.held = held;
  MarkAlone(pages, at > 0 ? at - 1 : 0, at + 1);
  SetHint(pages, pos, index);
  SetHint(pages, pos + held - 1, index);
  LocalPagesTouch(pages, index);
}

}  // namespace qpw
