/*
 * Turns a stored cell into a CellValue: text cells carry their label, the others a number and,
 * where IsoText yields one, an ISO text.
 */
#include "python/src/cell_values.h"

#include "host/show/raw_value.h"

namespace qpwpy {

CellValue MakeCellValue(const qpwhost::DocCell &cell, uint32_t row, uint32_t column,
                        uint32_t dateOrigin) {
  CellValue v;
  v.row = row;
  v.column = column;
  v.kind = cell.kind;
  v.type = qpwhost::TypeOf(cell);
  v.shown = cell.shown;
  if (cell.kind == qpwhost::CellKind::kText) {
    v.text = cell.text;
    // Leaves number at 0 and iso empty for text.
    return v;
  }
  v.number =
      cell.kind == qpwhost::CellKind::kInteger ? cell.fields.intValue : cell.fields.floatValue;
  if (auto iso = qpwhost::IsoText(v.number, v.type, dateOrigin)) {
    v.iso = std::move(*iso);
  }
  return v;
}

}  // namespace qpwpy
