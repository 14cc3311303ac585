// The CSV form (RFC 4180).
#include "host/escape.h"
#include "host/output.h"

namespace qpwhost {

// Empty cells keep their commas, so each row has columnCount fields; a sheet without rows writes
// nothing at all.
void WriteCsv(const DocSection &sheet, std::ostream &out) {
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    for (uint32_t i = 0; i < sheet.columnCount; ++i) {
      if (i != 0) {
        out << ',';
      }
      out << CsvField(CellAt(sheet, r, i).shown);
    }
    out << "\r\n";
  }
}

}  // namespace qpwhost
