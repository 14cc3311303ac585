#include "python/src/cell_values.h"

#include "host/show/date_kind.h"

namespace qpwpy {

namespace {

// Milliseconds from 1970 that datetime64[ns] holds (its 292 years either way),
// keeping its smallest value free for NaT.
constexpr int64_t kMaxMilliseconds = 9223372036853;

}  // namespace

const char *TypeName(ValueType type) {
  switch (type) {
    case ValueType::kNumber:
      return "number";
    case ValueType::kDate:
      return "date";
    case ValueType::kTime:
      return "time";
    case ValueType::kDateTime:
      return "datetime";
    case ValueType::kText:
      return "text";
  }
  return "number";
}

const char *KindName(qpwhost::CellKind kind) {
  return kind == qpwhost::CellKind::kText      ? "text"
         : kind == qpwhost::CellKind::kInteger ? "integer"
                                               : "float";
}

CellValue MakeCellValue(const qpwhost::DocCell &cell, uint32_t row, uint32_t column,
                        uint32_t dateOrigin) {
  CellValue v;
  v.row = row;
  v.column = column;
  v.kind = cell.kind;
  v.shown = cell.shown;
  if (cell.kind == qpwhost::CellKind::kText) {
    v.type = ValueType::kText;
    v.text = cell.text;
    return v;
  }
  v.number =
      cell.kind == qpwhost::CellKind::kInteger ? cell.fields.intValue : cell.fields.floatValue;
  const qpwhost::DateKind kind = qpwhost::DateKindOf(cell.fields);
  v.type = kind == qpwhost::DateKind::kDate       ? ValueType::kDate
           : kind == qpwhost::DateKind::kTime     ? ValueType::kTime
           : kind == qpwhost::DateKind::kDateTime ? ValueType::kDateTime
                                                  : ValueType::kNumber;
  if (const auto date = qpwhost::DateValueOf(v.number, kind, dateOrigin)) {
    v.iso = qpwhost::IsoText(*date, kind);
    v.pythonDate = date->year >= 1 && date->year <= 9999;
    v.hasNanoseconds =
        date->epochMilliseconds >= -kMaxMilliseconds && date->epochMilliseconds <= kMaxMilliseconds;
    v.nanoseconds = v.hasNanoseconds ? date->epochMilliseconds * 1000000 : 0;
  }
  return v;
}

}  // namespace qpwpy
