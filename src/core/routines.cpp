/*
 * Hands output to the host by loading a routine from its slot, calling it if it is set, and
 * appending the two user values. Slot and user values are read from the state block at each call,
 * so a change by the host takes effect at the next one. No wrapper here returns anything, so the
 * caller cannot tell a skipped call from one that was made, and the work leading up to it is done
 * either way.
 */
#include "core/routines.h"

namespace qpw {

void ResetRoutines(FilterState *st) {
  for (SoRoutine &slot : st->soRtnTable) {
    slot = nullptr;
  }
}

void CallBeginColumns(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn, SO_BEGIN_COLUMNS>(st)) {
    fn(st->userA, st->userB);
  }
}

void CallEmitColumn(const uint8_t *column, FilterState *st) {
  if (auto fn = Routine<SoEmitColumnFn, SO_EMIT_COLUMN>(st)) {
    fn(column, st->userA, st->userB);
  }
}

void CallEndColumns(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn, SO_END_COLUMNS>(st)) {
    fn(st->userA, st->userB);
  }
}

void CallSetSectionType(uint16_t type, FilterState *st) {
  if (auto fn = Routine<SoSetSectionTypeFn, SO_SET_SECTION_TYPE>(st)) {
    fn(type, st->userA, st->userB);
  }
}

void CallSetSectionName(const char *name, FilterState *st) {
  if (auto fn = Routine<SoSetSectionNameFn, SO_SET_SECTION_NAME>(st)) {
    fn(name, st->userA, st->userB);
  }
}

void CallSetDateOrigin(uint32_t day, FilterState *st) {
  if (auto fn = Routine<SoSetDateOriginFn, SO_SET_DATE_ORIGIN>(st)) {
    fn(day, 0, st->userA, st->userB);
  }
}

// The caller must put its default into *answer beforehand, since that value stands when the host
// has no routine for this.
void CallQueryHost(uint16_t question, uint32_t *answer, FilterState *st) {
  if (auto fn = Routine<SoQueryHostFn, SO_QUERY_HOST>(st)) {
    fn(question, answer, st->userA, st->userB);
  }
}

void CallBeginPalette(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn, SO_BEGIN_PALETTE>(st)) {
    fn(st->userA, st->userB);
  }
}

void CallPaletteEntry(uint8_t red, uint8_t green, uint8_t blue, FilterState *st) {
  if (auto fn = Routine<SoPaletteEntryFn, SO_PALETTE_ENTRY>(st)) {
    fn(red, green, blue, st->userA, st->userB);
  }
}

void CallEndPalette(FilterState *st) {
  if (auto fn = Routine<SoNoArgFn, SO_END_PALETTE>(st)) {
    fn(st->userA, st->userB);
  }
}

void CallSetDrawingFrame(const uint8_t *frame, FilterState *st) {
  if (auto fn = Routine<SoSetDrawingFrameFn, SO_SET_DRAWING_FRAME>(st)) {
    fn(frame, st->userA, st->userB);
  }
}

// body may be any pointer when length is 0, as it is not passed on then.
void CallDrawOp(uint16_t opcode, uint16_t length, const void *body, FilterState *st) {
  if (auto fn = Routine<SoDrawOpFn, SO_DRAW_OP>(st)) {
    fn(opcode, length, length == 0 ? nullptr : body, st->userA, st->userB);
  }
}

void CallDrawAttr(uint16_t kind, uint16_t length, const void *body, FilterState *st) {
  if (auto fn = Routine<SoDrawAttrFn, SO_DRAW_ATTR>(st)) {
    fn(kind, length, length == 0 ? nullptr : body, st->userA, st->userB);
  }
}

}  // namespace qpw
