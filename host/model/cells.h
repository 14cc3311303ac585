// The cells and columns of a sheet as the library sends them, decoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/show/raw_value.h"
#include "host/show/value_format.h"

namespace qpwhost {

enum class CellKind {
  kNone,     // no cell was delivered at this position
  kEmpty,    // an empty data cell (kind 9)
  kInteger,  // a data cell of kind 0
  kFloat,    // a data cell of kind 4
  kText      // a text cell, joined from its pieces
};

struct DocCell {
  CellKind kind = CellKind::kNone;
  DataCellFields fields;    // data cells: display fields and raw value
  std::string text;         // text cells: the label (UTF-8)
  std::string shown;        // the shown text (UTF-8)
  uint16_t alignment = 0;   // QPW_ALIGN_*
  uint16_t attributes = 0;  // QPW_FONT_* bits
};

// Empty and undelivered positions hold nothing to show.
inline bool IsBlank(const DocCell &c) {
  return c.kind == CellKind::kNone || c.kind == CellKind::kEmpty;
}

// Makes c->shown: a label's own text, a data cell's by its display fields and
// the sheet's date origin (SetShownText).
void SetCellShown(uint32_t originDay, DocCell *c);

// What a text table or a CSV file shows of a data cell: the text its display
// fields give, or its value as data (RawText).
enum class ValueForm { kShown, kRaw };

// The text of a cell in that form (a label is itself in both).
std::string CellText(const DocCell &c, ValueForm form, uint32_t originDay);

// The same without a copy where the cell holds it: the cell's shown text, or
// the raw one made in *scratch.
std::string_view CellTextView(const DocCell &c, ValueForm form, uint32_t originDay,
                              std::string *scratch);

// The type of a cell's value: text for a label, by the display fields for a
// data cell.
CellType TypeOf(const DocCell &c);

struct DocColumn {
  std::string name;    // column letters
  uint32_t width = 9;  // characters
};

// Spreadsheet letters of a 0-based column (0 A, 25 Z, 26 AA).
std::string ColumnName(uint32_t column);
// The letters written at p, which has room for 8; their end.
char *WriteColumnName(uint32_t column, char *p);

// The address of a cell from its 0-based column and row: "B7".
std::string CellAddress(uint32_t column, uint32_t row);

}  // namespace qpwhost
