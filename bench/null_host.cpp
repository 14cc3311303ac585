/*
 * Stands in for a real output host, so that a timed read spends next to nothing outside the
 * filter. InstallNullHost hands the filter one routine per host call, and all that these routines
 * record goes into the thread's NullHostState. A benchmark sets pauseEvery there before a read,
 * and looks at the cell count and the last break kind afterwards.
 */
#include "null_host.h"

namespace qpwbench {
namespace {

// One per thread, so the routines need no lock, but the counts must be read on the thread that did
// the reading. InstallNullHost does not clear it.
thread_local NullHostState tHost;

int32_t EmitBreak(uint32_t kind, uint32_t, uint32_t, uint32_t) {
  tHost.lastBreak = kind;
  if (kind != QPW_BREAK_CELL) {
    return kind == QPW_BREAK_DRAWING ? 0 : 1;
  }
  ++tHost.cells;
  // With pauseEvery 3 the answers run 0, 0, 1, 0, 0, 1. The test is for equality, so a caller that
  // changes pauseEvery also zeroes sinceLast, or the first pause comes at the wrong cell.
  if (tHost.pauseEvery != 0 && ++tHost.sinceLast == tHost.pauseEvery) {
    tHost.sinceLast = 0;
    return 1;
  }
  return 0;
}

int32_t EmitDataCell(const void *, uint32_t, uint32_t) {
  return 0;
}
int32_t EmitTextCell(const void *, uint32_t, const char *, uint32_t, uint32_t, uint32_t) {
  return 0;
}
int32_t EmitTextMore(uint32_t, const char *, uint32_t, uint32_t, uint32_t) {
  return 0;
}
int32_t NoArg(uint32_t, uint32_t) {
  return 0;
}
int32_t EmitColumn(const void *, uint32_t, uint32_t) {
  return 0;
}
int32_t SetSectionType(uint32_t, uint32_t, uint32_t) {
  return 0;
}
int32_t SetSectionName(const char *, uint32_t, uint32_t) {
  return 0;
}
int32_t SetDateOrigin(uint32_t, uint32_t, uint32_t, uint32_t) {
  return 0;
}
// Gives the same answer to every query: 255 in the upper 16 bits and 0 in the lower, the full
// column range.
int32_t QueryHost(uint32_t, uint32_t *answer, uint32_t, uint32_t) {
  *answer = 255u << 16;
  return 0;
}
int32_t PaletteEntry(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return 0;
}
int32_t SetDrawingFrame(const void *, uint32_t, uint32_t) {
  return 0;
}
int32_t DrawOp(uint32_t, uint32_t, const void *, uint32_t, uint32_t) {
  ++tHost.drawCalls;
  return 0;
}
int32_t DrawAttr(uint32_t, uint32_t, const void *, uint32_t, uint32_t) {
  ++tHost.drawCalls;
  return 0;
}

template <typename Fn>
void Install(int32_t id, Fn fn, FilterState *state) {
  // The cast drops the signature, so the static_cast at each call below is what makes the compiler
  // check a routine against its function type.
  PxSetSoRtn(id, reinterpret_cast<SoRoutine>(fn), state);
}

}  // namespace

NullHostState &HostState() {
  return tHost;
}

void InstallNullHost(FilterState *state) {
  Install(SO_EMIT_BREAK, static_cast<SoEmitBreakFn>(EmitBreak), state);
  Install(SO_EMIT_DATA_CELL, static_cast<SoEmitDataCellFn>(EmitDataCell), state);
  Install(SO_EMIT_TEXT_CELL, static_cast<SoEmitTextCellFn>(EmitTextCell), state);
  Install(SO_EMIT_TEXT_MORE, static_cast<SoEmitTextMoreFn>(EmitTextMore), state);
  Install(SO_BEGIN_COLUMNS, static_cast<SoNoArgFn>(NoArg), state);
  Install(SO_EMIT_COLUMN, static_cast<SoEmitColumnFn>(EmitColumn), state);
  Install(SO_END_COLUMNS, static_cast<SoNoArgFn>(NoArg), state);
  Install(SO_SET_SECTION_TYPE, static_cast<SoSetSectionTypeFn>(SetSectionType), state);
  Install(SO_SET_SECTION_NAME, static_cast<SoSetSectionNameFn>(SetSectionName), state);
  Install(SO_SET_DATE_ORIGIN, static_cast<SoSetDateOriginFn>(SetDateOrigin), state);
  Install(SO_QUERY_HOST, static_cast<SoQueryHostFn>(QueryHost), state);
  Install(SO_BEGIN_PALETTE, static_cast<SoNoArgFn>(NoArg), state);
  Install(SO_PALETTE_ENTRY, static_cast<SoPaletteEntryFn>(PaletteEntry), state);
  Install(SO_END_PALETTE, static_cast<SoNoArgFn>(NoArg), state);
  Install(SO_SET_DRAWING_FRAME, static_cast<SoSetDrawingFrameFn>(SetDrawingFrame), state);
  Install(SO_DRAW_OP, static_cast<SoDrawOpFn>(DrawOp), state);
  Install(SO_DRAW_ATTR, static_cast<SoDrawAttrFn>(DrawAttr), state);
  PxSetUser(1, 2, state);
}

}  // namespace qpwbench
