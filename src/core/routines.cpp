#include "core/routines.h"

namespace qpw {
namespace {

// The routine of `id` as its own type, or nullptr for an empty slot.
template <typename Fn>
Fn Routine(int id, const FilterState *st) {
  // Conversion between function pointer types is how a routine installed as a
  // plain code pointer regains the signature of its id.
  return reinterpret_cast<Fn>(st->soRtnTable[RoutineSlot(id)]);
}

}  // namespace

int RoutineSlot(int id) {
  switch (id) {
    case 15:
      return 13;
    case 16:
      return 14;
    case 14:
      return 15;
    default:
      return id - 1;
  }
}

void ResetRoutines(FilterState *st) {
  for (SoRoutine &slot : st->soRtnTable) {
    slot = nullptr;
  }
}

int32_t CallEmitBreak(uint16_t kind, FilterState *st) {
  auto fn = Routine<SoEmitBreakFn>(SO_EMIT_BREAK, st);
  return fn != nullptr ? fn(kind, 0, st->userA, st->userB) : 0;
}

void CallEmitDataCell(const uint8_t *cell, FilterState *st) {
  if (auto fn = Routine<SoEmitDataCellFn>(SO_EMIT_DATA_CELL, st)) {
    fn(cell, st->userA, st->userB);
  }
}

void CallEmitTextCell(const uint8_t *header, uint16_t count, const char *text, uint16_t more,
                      FilterState *st) {
  if (auto fn = Routine<SoEmitTextCellFn>(SO_EMIT_TEXT_CELL, st)) {
    fn(header, count, text, more, st->userA, st->userB);
  }
}

void CallEmitTextMore(uint16_t count, const char *text, uint16_t more, FilterState *st) {
  if (auto fn = Routine<SoEmitTextMoreFn>(SO_EMIT_TEXT_MORE, st)) {
    fn(count, text, more, st->userA, st->userB);
  }
}

void CallBeginColumns(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn>(SO_BEGIN_COLUMNS, st)) {
    fn(st->userA, st->userB);
  }
}

void CallEmitColumn(const uint8_t *column, FilterState *st) {
  if (auto fn = Routine<SoEmitColumnFn>(SO_EMIT_COLUMN, st)) {
    fn(column, st->userA, st->userB);
  }
}

void CallEndColumns(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn>(SO_END_COLUMNS, st)) {
    fn(st->userA, st->userB);
  }
}

void CallSetSectionType(uint16_t type, FilterState *st) {
  if (auto fn = Routine<SoSetSectionTypeFn>(SO_SET_SECTION_TYPE, st)) {
    fn(type, st->userA, st->userB);
  }
}

void CallSetSectionName(const char *name, FilterState *st) {
  if (auto fn = Routine<SoSetSectionNameFn>(SO_SET_SECTION_NAME, st)) {
    fn(name, st->userA, st->userB);
  }
}

void CallSetDateOrigin(uint32_t day, FilterState *st) {
  if (auto fn = Routine<SoSetDateOriginFn>(SO_SET_DATE_ORIGIN, st)) {
    fn(day, 0, st->userA, st->userB);
  }
}

void CallQueryHost(uint16_t question, uint32_t *answer, FilterState *st) {
  if (auto fn = Routine<SoQueryHostFn>(SO_QUERY_HOST, st)) {
    fn(question, answer, st->userA, st->userB);
  }
}

void CallBeginPalette(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn>(SO_BEGIN_PALETTE, st)) {
    fn(st->userA, st->userB);
  }
}

void CallPaletteEntry(uint8_t red, uint8_t green, uint8_t blue, FilterState *st) {
  if (auto fn = Routine<SoPaletteEntryFn>(SO_PALETTE_ENTRY, st)) {
    fn(red, green, blue, st->userA, st->userB);
  }
}

void CallEndPalette(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn>(SO_END_PALETTE, st)) {
    fn(st->userA, st->userB);
  }
}

void CallSetDrawingFrame(const uint8_t *frame, FilterState *st) {
  if (auto fn = Routine<SoSetDrawingFrameFn>(SO_SET_DRAWING_FRAME, st)) {
    fn(frame, st->userA, st->userB);
  }
}

void CallDrawOp(uint16_t opcode, uint16_t length, const void *body, FilterState *st) {
  if (auto fn = Routine<SoDrawOpFn>(SO_DRAW_OP, st)) {
    fn(opcode, length, length == 0 ? nullptr : body, st->userA, st->userB);
  }
}

void CallDrawAttr(uint16_t kind, uint16_t length, const void *body, FilterState *st) {
  if (auto fn = Routine<SoDrawAttrFn>(SO_DRAW_ATTR, st)) {
    fn(kind, length, length == 0 ? nullptr : body, st->userA, st->userB);
  }
}

}  // namespace qpw
