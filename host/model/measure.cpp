#include "host/model/measure.h"

#include <algorithm>

#include "host/show/escape.h"

namespace qpwhost {

void Measurer::BeginSheet(const SheetInfo &sheet) {
  measure_ = SheetMeasure{};
  measure_.widths.assign(sheet.columnCount, 0);
}

void Measurer::Row(const SheetInfo &, const RowCells &row) {
  measure_.rows = row.row + 1;
  measure_.columns = std::max(measure_.columns, static_cast<uint32_t>(row.cells.size()));
  for (size_t i = 0; i < row.cells.size() && i < measure_.widths.size(); ++i) {
    measure_.widths[i] =
        std::max(measure_.widths[i], CharacterCount(PlainText(row.cells[i].shown)));
  }
}

}  // namespace qpwhost
