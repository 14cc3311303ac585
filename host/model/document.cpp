/*
 * Turns the library's stream of calls into a Document. OnSectionType opens a section, OnColumn and
 * OnQueryHost settle its columns and the range shown, and a cell call then fills the one pending
 * cell. OnBreak stores that cell at the builder's row and column and moves the position on, so a
 * cell with no break after it never reaches the document. Blank cells move the position but are
 * not stored, which is why CellAt answers for missing positions.
 */
#include "host/model/document.h"

#include <algorithm>
#include <cctype>

#include "host/show/escape.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The library lowers the host's columns to 255, the last column of a sheet.
constexpr uint32_t kLastColumn = 255;

// Columns and cells go to the last section, and only while it is a sheet; on null the callers
// leave the sections alone.
DocSection *CurrentSheet(DocumentBuilder *b) {
  if (b->doc.sections.empty() || b->doc.sections.back().type == QPW_SECTION_GRAPH) {
    return nullptr;
  }
  return &b->doc.sections.back();
}

// The last column of a row as the library delivers it: the sheet's last
// column or the host's, whichever is smaller.
uint32_t EmitLastColumn(const DocSection &s, const DocumentBuilder *b) {
  // With 5 columns sent and hostLast 255 the result is 4; a sheet with no columns counts as having
  // column 0 alone.
  uint32_t lastCol = s.columns.empty() ? 0 : static_cast<uint32_t>(s.columns.size() - 1);
  return std::min(lastCol, b->hostLast);
}

bool IsBlank(const DocCell &c) {
  return c.kind == CellKind::kNone || c.kind == CellKind::kEmpty;
}

// Empties the pending cell before anything else, so a break with no new cell before it finds a
// blank and stores nothing.
void PlacePending(DocSection *s, DocumentBuilder *b) {
  DocCell cell = std::move(b->pending);
  b->pending = DocCell{};
  if (cell.kind == CellKind::kText) {
    cell.text = Latin1ToUtf8(b->pendingText);
    cell.shown = cell.text;
  }
  b->pendingText.clear();
  // Blank positions are not stored: a sheet's extent can be far larger than its cells.
  if (IsBlank(cell) || b->column < s->firstColumn) {
    return;
  }
  // The test against firstColumn above keeps this unsigned subtraction from wrapping. With
  // firstColumn 2, column 5 goes to index 3.
  uint32_t index = b->column - s->firstColumn;
  if (index >= s->columnCount) {
    return;
  }
  if (s->rows.size() <= b->row) {
    s->rows.resize(b->row + 1);
  }
  auto &row = s->rows[b->row];
  if (row.size() <= index) {
    row.resize(index + 1);
  }
  row[index] = std::move(cell);
}

}  // namespace

// Letters have no zero digit, hence the - 1 in each step: 27 gives B, then 27 / 26 - 1 = 0 gives
// A, so AB. n is signed so that -1 can end the loop.
std::string ColumnName(uint32_t column) {
  std::string letters;
  int64_t n = column;
  while (n >= 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
    n = n / 26 - 1;
  }
  return letters;
}

DocColumn ShownColumn(const DocSection &section, uint32_t index) {
  uint32_t column = section.firstColumn + index;
  if (column < section.columns.size()) {
    return section.columns[column];
  }
  return DocColumn{ColumnName(column), 9};
}

const DocCell &CellAt(const DocSection &section, size_t row, uint32_t index) {
  static const DocCell kNoCell;
  if (row >= section.rows.size() || index >= section.rows[row].size()) {
    return kNoCell;
  }
  return section.rows[row][index];
}

std::string SectionLabel(const DocSection &section) {
  if (!section.name.empty()) {
    return section.name;
  }
  return (section.type == QPW_SECTION_GRAPH ? "Graph " : "Sheet ") + std::to_string(section.number);
}

bool SelectSheet(const std::string &which, Document *doc, std::string *error) {
  auto sameIgnoringCase = [](const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  // Digits alone are taken as a number, never as a name, and must be written plainly: 02 does not
  // pick sheet 2.
  bool number = which.find_first_not_of("0123456789") == std::string::npos;
  const DocSection *found = nullptr;
  // The pass that ignores case runs only when the first found nothing, so an exact name wins over
  // an earlier sheet that differs in case.
  for (int pass = 0; pass < 2 && found == nullptr; ++pass) {
    for (const DocSection &s : doc->sections) {
      if (s.type == QPW_SECTION_GRAPH) {
        continue;
      }
      bool match = number      ? which.size() < 10 && std::to_string(s.number) == which
                   : pass == 0 ? s.name == which
                               : sameIgnoringCase(s.name, which);
      if (match) {
        found = &s;
        break;
      }
    }
  }
  if (found == nullptr) {
    *error = "the notebook has no sheet " + std::string(number ? "number " : "named ") + which;
    return false;
  }
  // found points into doc->sections, which assign overwrites, so the sheet is copied out first.
  DocSection kept = *found;
  doc->sections.assign(1, std::move(kept));
  return true;
}

void StartDocument(DocumentBuilder *b) {
  *b = DocumentBuilder{};
  b->doc.dateOrigin = QPW_DATE_ORIGIN_JULIAN_DAY;
}

void OnSectionType(uint16_t type, DocumentBuilder *b) {
  DocSection section;
  section.type = type;
  // After a sheet and a graph, the next sheet gets number 2.
  for (const DocSection &s : b->doc.sections) {
    section.number += s.type == type ? 1u : 0u;
  }
  section.number += 1;
  b->doc.sections.push_back(std::move(section));
  b->row = 0;
  b->column = 0;
  b->pending = DocCell{};
  b->pendingText.clear();
}

void OnSectionName(std::string_view bytes, DocumentBuilder *b) {
  if (!b->doc.sections.empty()) {
    b->doc.sections.back().name = Latin1ToUtf8(bytes);
  }
}

void OnColumn(uint32_t width, std::string_view nameBytes, DocumentBuilder *b) {
  if (DocSection *s = CurrentSheet(b)) {
    s->columns.push_back(DocColumn{Latin1ToUtf8(nameBytes), width});
  }
}

void OnDateOrigin(uint32_t day, DocumentBuilder *b) {
  b->doc.dateOrigin = day;
}

void OnQueryHost(uint32_t first, uint32_t last, DocumentBuilder *b) {
  b->hostFirst = std::min(first, kLastColumn);
  b->hostLast = std::min(last, kLastColumn);
  DocSection *s = CurrentSheet(b);
  if (s == nullptr) {
    return;
  }
  // Counts the columns sent so far, so they have to come before this call. With columns 0 to 9, a
  // host range of 2 to 5 gives a columnCount of 4.
  uint32_t emitLast = EmitLastColumn(*s, b);
  s->firstColumn = b->hostFirst;
  if (b->hostFirst > b->hostLast) {
    s->columnCount = 0;
  } else {
    // A first column beyond the sheet still gets one (empty) cell per row.
    s->columnCount = emitLast >= b->hostFirst ? emitLast - b->hostFirst + 1 : 1;
  }
  b->column = std::max(b->column, b->hostFirst);
}

void OnDataCell(const DataCellFields &cell, DocumentBuilder *b) {
  DocCell &c = b->pending;
  c = DocCell{};
  c.fields = cell;
  c.kind = cell.kind == QPW_CELL_INTEGER ? CellKind::kInteger
           : cell.kind == QPW_CELL_FLOAT ? CellKind::kFloat
                                         : CellKind::kEmpty;
  // The text is made here, so a date origin that arrives later does not change it.
  c.shown = ShownText(cell, b->doc.dateOrigin);
  c.alignment = cell.alignment;
  c.attributes = cell.attributes;
  b->pendingText.clear();
}

void OnTextCell(uint16_t alignment, uint16_t attributes, std::string_view bytes,
                DocumentBuilder *b) {
  b->pending = DocCell{};
  b->pending.kind = CellKind::kText;
  b->pending.alignment = alignment;
  b->pending.attributes = attributes;
  b->pendingText.assign(bytes.data(), bytes.size());
}

void OnTextMore(std::string_view bytes, DocumentBuilder *b) {
  if (b->pending.kind == CellKind::kText) {
    b->pendingText.append(bytes.data(), bytes.size());
  }
}

void OnBreak(uint32_t kind, DocumentBuilder *b) {
  DocSection *s = CurrentSheet(b);
  if (kind != QPW_BREAK_CELL || s == nullptr) {
    return;
  }
  PlacePending(s, b);
  b->column += 1;
  // Past the last column the position returns to hostFirst, not to 0, and the next row begins.
  if (b->column > EmitLastColumn(*s, b)) {
    b->column = b->hostFirst;
    b->row += 1;
  }
}

}  // namespace qpwhost
