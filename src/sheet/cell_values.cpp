#include "sheet/cell_values.h"

#include <cmath>

#include "core/byte_order.h"
#include "core/cold_path.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "input/record_skip.h"
#include "notebook/record_types.h"
#include "sheet/style.h"

namespace qpw {
namespace {

// Body bytes of a formula cell up to the end of its cached result.
constexpr uint16_t kFormulaResultEnd = 14;
// Bytes of a formula-string record before its prefix character.
constexpr int32_t kFormulaStringLead = 6;

// Values above this are shown by a time style as their time of day.
constexpr double kLastTimeOfDay = 0.99999;

QPW_OUT_OF_LINE uint16_t EmitIntegerCell(uint16_t style, FilterState *st) {
  const auto value = static_cast<int16_t>(LocalGetWord(st->file));
  SetNumberDisplay(QPW_CELL_INTEGER, style, st);
  PutU32(st->dataCell, QPW_CELL_VALUE, static_cast<uint32_t>(static_cast<int32_t>(value)));
  CallEmitDataCell(st->dataCell, st);
  return kIntegerValueBytes;
}

// `defer` non-zero: the cell is not sent.
uint16_t EmitFloatCell(uint16_t defer, uint16_t style, FilterState *st) {
  LocalGetBytes(st->file, st->dataCell + QPW_CELL_VALUE, kDoubleBytes);
  SetNumberDisplay(QPW_CELL_FLOAT, style, st);
  ApplyTimeRule(st);
  if (defer == 0) {
    CallEmitDataCell(st->dataCell, st);
  }
  return kDoubleBytes;
}

QPW_OUT_OF_LINE uint16_t EmitFormulaCell(uint16_t style, FilterState *st) {
  EmitFloatCell(1, style, st);
  if (!IsTextResult(st->dataCell + QPW_CELL_VALUE)) {
    CallEmitDataCell(st->dataCell, st);
    return kDoubleBytes;
  }
  LocalFile *file = st->file;
  const uint16_t formulaLength = st->recLen > kFormulaResultEnd ? st->recLen : kFormulaResultEnd;
  SkipRestOfBody(formulaLength, kFormulaResultEnd, file);
  const uint16_t nextType = LocalGetWord(file);
  if (nextType == kRecFormulaString) {
    st->recType = nextType;
    st->recLen = LocalGetWord(file);
    LocalSeek(file, kFormulaStringLead, kSeekCurrent);
    return EmitLabelCell(0, st);
  }
  LocalSeek(file, -2, kSeekCurrent);
  // The display fields already hold the initial values resolved by the
  // formula's style; only the kind and the value change.
  PutU16(st->dataCell, QPW_CELL_KIND, QPW_CELL_INTEGER);
  PutU32(st->dataCell, QPW_CELL_VALUE, GetU16(st->dataCell, QPW_CELL_VALUE));
  CallEmitDataCell(st->dataCell, st);
  return formulaLength;
}

}  // namespace

void ShowTimeOfDay(FilterState *st) {
  const double value = GetF64(st->dataCell, QPW_CELL_VALUE);
  if (std::isfinite(value) && value > kLastTimeOfDay) {
    PutF64(st->dataCell, QPW_CELL_VALUE, value - std::trunc(value));
  }
}

void EmitEmptyCell(FilterState *st) {
  PutU16(st->dataCell, QPW_CELL_KIND, QPW_CELL_EMPTY);
  CallEmitDataCell(st->dataCell, st);
}

uint16_t EmitCell(uint16_t type, uint16_t style, FilterState *st) {
  switch (type) {
    case kRecIntegerCell:
      return EmitIntegerCell(style, st);
    case kRecFloatCell:
      return EmitFloatCell(0, style, st);
    case kRecLabelCell:
      return EmitLabelCell(style, st);
    case kRecFormulaCell:
      return EmitFormulaCell(style, st);
    default:  // a blank cell: shown empty, its style is not applied
      EmitEmptyCell(st);
      return 0;
  }
}

}  // namespace qpw
