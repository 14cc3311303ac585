// Calls on the host's output routines. Each wrapper calls the routine of its
// id through that id's own function type, skips an empty slot (the do-nothing
// routine) and passes userA and userB last.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Slot (0-based) of routine id `id` (1-64): ids 1-13 and 17-64 keep their
// place; id 15 takes slot 14, id 16 slot 15 and id 14 slot 16 (1-based).
constexpr int RoutineSlot(int id) {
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

// The routine of `id` as its own type, or nullptr for an empty slot.
template <typename Fn, int id>
Fn Routine(const FilterState *st) {
  // Conversion between function pointer types is how a routine installed as a
  // plain code pointer regains the signature of its id.
  return reinterpret_cast<Fn>(st->soRtnTable[RoutineSlot(id)]);
}

// Empties every slot.
void ResetRoutines(FilterState *st);

// The routines called for every cell, inline.

// SoEmitBreak(kind, 0); the host's answer (0 for an empty slot).
inline int32_t CallEmitBreak(uint16_t kind, FilterState *st) {
  auto fn = Routine<SoEmitBreakFn, SO_EMIT_BREAK>(st);
  return fn != nullptr ? fn(kind, 0, st->userA, st->userB) : 0;
}

inline void CallEmitDataCell(const uint8_t *cell, FilterState *st) {
  if (auto fn = Routine<SoEmitDataCellFn, SO_EMIT_DATA_CELL>(st)) {
    fn(cell, st->userA, st->userB);
  }
}

inline void CallEmitTextCell(const uint8_t *header, uint16_t count, const char *text, uint16_t more,
                             FilterState *st) {
  if (auto fn = Routine<SoEmitTextCellFn, SO_EMIT_TEXT_CELL>(st)) {
    fn(header, count, text, more, st->userA, st->userB);
  }
}

inline void CallEmitTextMore(uint16_t count, const char *text, uint16_t more, FilterState *st) {
  if (auto fn = Routine<SoEmitTextMoreFn, SO_EMIT_TEXT_MORE>(st)) {
    fn(count, text, more, st->userA, st->userB);
  }
}

void CallBeginColumns(FilterState *st);
void CallEmitColumn(const uint8_t *column, FilterState *st);
void CallEndColumns(FilterState *st);
void CallSetSectionType(uint16_t type, FilterState *st);
void CallSetSectionName(const char *name, FilterState *st);
// SoSetDateOrigin(day, 0).
void CallSetDateOrigin(uint32_t day, FilterState *st);
// SoQueryHost(question, answer); *answer is left as it was for an empty slot.
void CallQueryHost(uint16_t question, uint32_t *answer, FilterState *st);
void CallBeginPalette(FilterState *st);
void CallPaletteEntry(uint8_t red, uint8_t green, uint8_t blue, FilterState *st);
void CallEndPalette(FilterState *st);
void CallSetDrawingFrame(const uint8_t *frame, FilterState *st);
// body is passed as nullptr when length is 0.
void CallDrawOp(uint16_t opcode, uint16_t length, const void *body, FilterState *st);
void CallDrawAttr(uint16_t kind, uint16_t length, const void *body, FilterState *st);

}  // namespace qpw
