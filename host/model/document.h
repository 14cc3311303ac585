// The document a notebook reads as: its sections in order, sheets with their
// columns and cells by row and column, graphs by name. Built call by call from
// what the library sends; the output writers read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/drawing.h"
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

struct DocColumn {
  std::string name;    // column letters
  uint32_t width = 9;  // characters
};

struct DocSection {
  uint16_t type = 0;               // QPW_SECTION_SHEET or QPW_SECTION_GRAPH
  std::string name;                // UTF-8; empty when the library sent none
  uint32_t number = 0;             // 1, 2, ... among the sections of its type
  std::vector<DocColumn> columns;  // as sent, from column 0
  // Columns shown: firstColumn .. firstColumn + columnCount - 1 (the range the
  // host asked for, within the sheet).
  uint32_t firstColumn = 0;
  uint32_t columnCount = 0;
  // rows[r][i] is the cell of row r, column firstColumn + i. Blank positions
  // (empty or undelivered) are not stored: a row ends with its last non-blank
  // cell and the rows with the last row that has one.
  std::vector<std::vector<DocCell>> rows;
  Drawing drawing;  // graph sections: what the library drew
};

struct Document {
  uint32_t dateOrigin;
  std::vector<DocSection> sections;
};

// The column a section shows at `index` (0-based from firstColumn): the
// column sent for it, or its letters and the default width of 9.
DocColumn ShownColumn(const DocSection &section, uint32_t index);

// The cell at (row, index) or an undelivered one.
const DocCell &CellAt(const DocSection &section, size_t row, uint32_t index);

// The label of a section in listings: its name, or "Graph N" / "Sheet N"
// (its number) when it has none.
std::string SectionLabel(const DocSection &section);

// Keeps only the sheet `which` names: a number N picks the Nth sheet (from 1),
// anything else the sheet of that name (exact, else ignoring ASCII case).
// False, with the cause in *error, when there is no such sheet.
bool SelectSheet(const std::string &which, Document *doc, std::string *error);

// Spreadsheet letters of a 0-based column (0 A, 25 Z, 26 AA).
std::string ColumnName(uint32_t column);

// The state of building a document from the library's calls.
struct DocumentBuilder {
  Document doc;
  uint32_t hostFirst = 0;  // last answer to question 1
  uint32_t hostLast = 255;
  uint32_t row = 0;
  uint32_t column = 0;
  DocCell pending;
  std::string pendingText;  // bytes of the text cell being joined
};

void StartDocument(DocumentBuilder *b);
void OnSectionType(uint16_t type, DocumentBuilder *b);
void OnSectionName(std::string_view bytes, DocumentBuilder *b);
void OnColumn(uint32_t width, std::string_view nameBytes, DocumentBuilder *b);
void OnDateOrigin(uint32_t day, DocumentBuilder *b);
void OnQueryHost(uint32_t first, uint32_t last, DocumentBuilder *b);
void OnDataCell(const DataCellFields &cell, DocumentBuilder *b);
void OnTextCell(uint16_t alignment, uint16_t attributes, std::string_view bytes,
                DocumentBuilder *b);
void OnTextMore(std::string_view bytes, DocumentBuilder *b);
// Kind 4 places the cell delivered since the last break and moves to the next
// position; the other kinds change nothing.
void OnBreak(uint32_t kind, DocumentBuilder *b);

}  // namespace qpwhost
