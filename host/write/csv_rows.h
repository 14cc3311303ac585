// The records of a sheet as CSV (RFC 4180, CRLF line ends), for the CSV
// writers of a stream and of a folder.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/cells.h"
#include "host/model/writer.h"
#include "host/show/escape.h"

namespace qpwhost {

// Whether a field would be taken for a formula by a spreadsheet program
// (OWASP's rule: it starts with =, +, -, @, tab or CR) and so gets a leading
// '. A number's own sign is no formula: + and - count in labels only.
inline bool FormulaLike(const DocCell &c, std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const char first = text[0];
  if (first == '=' || first == '@' || first == '\t' || first == '\r') {
    return true;
  }
  return (first == '+' || first == '-') && c.kind == CellKind::kText;
}

// Writes a sheet's rows as CSV records, the rows without cells included.
struct CsvRows {
  ValueForm values = ValueForm::kShown;
  bool escapeFormulas = false;  // FormulaGuarded fields
  uint32_t dateOrigin = 0;
  uint32_t columns = 0;
  uint32_t nextRow = 0;

  void Begin(const SheetInfo &s) {
    dateOrigin = s.dateOrigin;
    columns = s.columnCount;
    nextRow = 0;
  }

  // A record is made whole in `line` and written at once.
  void Write(const RowCells &row, std::ostream &out) {
    if (nextRow < row.row) {
      // The rows between without cells, each an empty record.
      const std::string empty = std::string(columns > 0 ? columns - 1 : 0, ',') + "\r\n";
      for (; nextRow < row.row; ++nextRow) {
        out.write(empty.data(), static_cast<std::streamsize>(empty.size()));
      }
    }
    // Room for every field quoted with each byte doubled, the commas and
    // the line's end.
    std::string_view texts[kMaxColumns];
    size_t room = columns + 2;
    const size_t shown = std::min({row.cells.size(), size_t{columns}, kMaxColumns});
    for (size_t i = 0; i < shown; ++i) {
      texts[i] = CellTextView(row.cells[i], values, dateOrigin, &scratch[i]);
      if (escapeFormulas && FormulaLike(row.cells[i], texts[i])) {
        guarded[i] = "'";
        guarded[i].append(texts[i]);
        texts[i] = guarded[i];
      }
      room += 2 * texts[i].size() + 2;
    }
    if (line.size() < room) {
      line.resize(room);
    }
    char *p = line.data();
    for (uint32_t i = 0; i < columns; ++i) {
      if (i != 0) {
        *p++ = ',';
      }
      if (i < shown) {
        p = WriteCsvField(texts[i], p);
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    out.write(line.data(), p - line.data());
    nextRow = row.row + 1;
  }

  // A sheet has at most 256 columns.
  static constexpr size_t kMaxColumns = 256;
  std::vector<char> line;
  std::string scratch[kMaxColumns];
  std::string guarded[kMaxColumns];
};

}  // namespace qpwhost
