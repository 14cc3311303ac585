/*
 * Keeps a running maximum of text widths per column for one sheet at a time, starting afresh at
 * each sheet.
 */
#include "host/model/measure.h"

#include <algorithm>

#include "host/show/escape.h"

namespace qpwhost {

void Measurer::BeginSheet(const SheetInfo &sheet) {
  measure_ = SheetMeasure{};
  measure_.widths.assign(sheet.columnCount, 0);
  measure_.numberWidths.assign(sheet.columnCount, 0);
}

void Measurer::Row(const SheetInfo &sheet, const RowCells &row) {
  // Taken from the row's index, not counted: a last row of index 4 gives 5 rows.
  measure_.rows = row.row + 1;
  measure_.columns = std::max(measure_.columns, static_cast<uint32_t>(row.cells.size()));
  for (size_t i = 0; i < row.cells.size() && i < measure_.widths.size(); ++i) {
    const DocCell &c = row.cells[i];
    const size_t width = CharacterCount(PlainText(CellText(c, values_, sheet.dateOrigin)));
    measure_.widths[i] = std::max(measure_.widths[i], width);
    // With a text of 12 characters and a number of 5 in one column, widths holds 12 and
    // numberWidths 5.
    if (c.kind != CellKind::kText) {
      measure_.numberWidths[i] = std::max(measure_.numberWidths[i], width);
    }
  }
}

}  // namespace qpwhost
