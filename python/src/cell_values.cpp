#include "python/src/cell_values.h"

namespace qpwpy {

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
  (void)dateOrigin;
  return v;
}

}  // namespace qpwpy
