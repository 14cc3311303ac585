#include "host/model/notebook_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The library lowers the host's columns to 255, the last column of a sheet.
constexpr uint32_t kLastColumn = 255;

uint16_t U16At(const std::vector<uint8_t> &r, size_t offset) {
  return offset + 2 <= r.size() ? static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8)) : 0;
}

uint32_t U32At(const std::vector<uint8_t> &r, size_t offset) {
  return offset + 4 <= r.size() ? static_cast<uint32_t>(U16At(r, offset)) |
                                      (static_cast<uint32_t>(U16At(r, offset + 2)) << 16)
                                : 0;
}

std::string_view Bytes(const std::vector<uint8_t> &v) {
  return {reinterpret_cast<const char *>(v.data()), v.size()};
}

// The column letters of a ColumnInfo record, up to their NUL.
std::string_view ColumnLetters(const std::vector<uint8_t> &r) {
  constexpr size_t kNameBytes = QPW_COLUMN_INFO_SIZE - QPW_COLUMN_NAME;
  if (r.size() < QPW_COLUMN_INFO_SIZE) {
    return {};
  }
  std::string_view name(reinterpret_cast<const char *>(r.data()) + QPW_COLUMN_NAME, kNameBytes);
  return name.substr(0, name.find('\0'));
}

// The last column of a row as the library delivers it: the sheet's last
// column or the host's, whichever is smaller.
uint32_t EmitLastColumn(const NotebookModel &m) {
  const auto &columns = m.sheet.columns;
  uint32_t lastCol = columns.empty() ? 0 : static_cast<uint32_t>(columns.size() - 1);
  return std::min(lastCol, m.hostLast);
}

void BeginSheet(NotebookModel *m) {
  if (m->begun) {
    return;
  }
  m->begun = true;
  m->sheet.dateOrigin = m->dateOrigin;
  for (Writer *w : m->writers) {
    m->sheet.measure = w->NeedsMeasure() ? m->measure : nullptr;
    w->BeginSheet(m->sheet);
  }
  m->sheet.measure = nullptr;
}

// Forgets the row's cells, keeping their storage for the next row.
void ClearRow(NotebookModel *m) {
  for (size_t i = 0; i < m->rowEnd; ++i) {
    DocCell &c = m->cells[i];
    c.kind = CellKind::kNone;
    c.fields = DataCellFields{};
    c.text.clear();
    c.shown.clear();
    c.alignment = 0;
    c.attributes = 0;
  }
  m->rowEnd = 0;
  m->rowHasCells = false;
}

void FlushRow(NotebookModel *m) {
  if (!m->rowHasCells) {
    return;
  }
  size_t end = m->rowEnd;
  while (end > 0 && IsBlank(m->cells[end - 1])) {
    --end;
  }
  const RowCells row{m->row, CellSpan{m->cells.data(), end}};
  for (Writer *w : m->writers) {
    w->Row(m->sheet, row);
  }
  ClearRow(m);
}

// Places the cell delivered since the last break; blank ones only take
// their position. Its texts are made in the row's cell, whose storage is
// reused from row to row. Shown texts take the date origin the sheet began
// with, which the library sends before any of its cells; so does every writer.
void PlacePending(NotebookModel *m) {
  DocCell &cell = m->pending;
  const uint32_t index = m->column - m->sheet.firstColumn;
  if (!IsBlank(cell) && m->column >= m->sheet.firstColumn && index < m->sheet.columnCount) {
    if (m->cells.size() <= index) {
      m->cells.resize(index + 1);
    }
    m->rowEnd = std::max<size_t>(m->rowEnd, index + 1);
    DocCell &slot = m->cells[index];
    slot.kind = cell.kind;
    slot.fields = cell.fields;
    slot.alignment = cell.alignment;
    slot.attributes = cell.attributes;
    if (cell.kind == CellKind::kText) {
      slot.text = CodePageToUtf8(m->pendingText, m->codePage);
    } else {
      slot.text.clear();
    }
    if (m->makeShown) {
      SetCellShown(m->sheet.dateOrigin, &slot);
    }
    m->rowHasCells = true;
  }
  m->pendingText.clear();
  cell.kind = CellKind::kNone;
}

void StartSection(uint16_t type, NotebookModel *m) {
  EndSection(m);
  m->inSection = true;
  m->graph = type == QPW_SECTION_GRAPH;
  m->begun = false;
  if (m->graph) {
    m->graphInfo = GraphInfo{m->sections, ++m->graphs, {}, {}};
    m->drawing = DrawingBuild{};
    m->haveSettled = false;
    m->haveDrawn = false;
  } else {
    m->sheet = SheetInfo{};
    m->sheet.section = m->sections;
    m->sheet.number = ++m->sheets;
  }
  ++m->sections;
  m->row = 0;
  m->column = 0;
  ClearRow(m);
  m->pending.kind = CellKind::kNone;
  m->pendingText.clear();
}

void OnQueryHost(uint32_t first, uint32_t last, NotebookModel *m) {
  m->hostFirst = std::min(first, kLastColumn);
  m->hostLast = std::min(last, kLastColumn);
  if (!m->inSection || m->graph) {
    return;
  }
  if (!m->begun) {
    uint32_t emitLast = EmitLastColumn(*m);
    m->sheet.firstColumn = m->hostFirst;
    if (m->hostFirst > m->hostLast) {
      m->sheet.columnCount = 0;
    } else {
      // A first column beyond the sheet still gets one (empty) cell per row.
      m->sheet.columnCount = emitLast >= m->hostFirst ? emitLast - m->hostFirst + 1 : 1;
    }
    BeginSheet(m);
  }
  m->column = std::max(m->column, m->hostFirst);
}

// The record is decoded into the pending cell in place.
void OnDataCell(const uint8_t *record, NotebookModel *m) {
  DocCell &c = m->pending;
  DecodeDataCell(record, &c.fields);
  const DataCellFields &cell = c.fields;
  c.kind = cell.kind == QPW_CELL_INTEGER ? CellKind::kInteger
           : cell.kind == QPW_CELL_FLOAT ? CellKind::kFloat
                                         : CellKind::kEmpty;
  // From the record, not read back from the fields just decoded: a load
  // across two fresh stores waits for both.
  c.alignment =
      static_cast<uint16_t>(record[QPW_CELL_ALIGNMENT] | (record[QPW_CELL_ALIGNMENT + 1] << 8));
  c.attributes =
      static_cast<uint16_t>(record[QPW_CELL_ATTRIBUTES] | (record[QPW_CELL_ATTRIBUTES + 1] << 8));
  m->pendingText.clear();
}

void OnTextCell(uint16_t alignment, uint16_t attributes, std::string_view bytes, NotebookModel *m) {
  DocCell &c = m->pending;
  c.fields = DataCellFields{};
  c.kind = CellKind::kText;
  c.alignment = alignment;
  c.attributes = attributes;
  m->pendingText.assign(bytes.data(), bytes.size());
}

// Kind 4 places the cell delivered since the last break and moves to the next
// position; kinds 3 and 2 end the section.
void OnBreak(uint32_t kind, NotebookModel *m) {
  if (kind == QPW_BREAK_SECTION || kind == QPW_BREAK_LAST_SECTION) {
    EndSection(m);
    return;
  }
  if (kind != QPW_BREAK_CELL || !m->inSection || m->graph) {
    return;
  }
  BeginSheet(m);
  PlacePending(m);
  m->column += 1;
  if (m->column > EmitLastColumn(*m)) {
    FlushRow(m);
    m->column = m->hostFirst;
    m->row += 1;
  }
}

// Copies what the library's state holds of the section at the calls where it
// is complete: a sheet's index at its name; a graph's settings at its drawing
// frame, and the rest at each of its breaks (the last one counts).
void TakeState(const HostCall &call, NotebookModel *m) {
  if (m->state == nullptr || !m->inSection) {
    return;
  }
  if (!m->graph && call.id == SO_SET_SECTION_NAME) {
    std::array<uint8_t, QPW_SAVE_DATA_SIZE> save{};
    m->stateApi->getData(save.data(), m->state);
    m->sheet.notebookIndex = save[QPW_SAVE_SHEET_INDEX];
  } else if (m->graph && call.id == SO_SET_DRAWING_FRAME) {
    m->stateApi->getSectionData(m->settled.data(), m->state);
    m->haveSettled = true;
  } else if (m->graph && call.id == SO_EMIT_BREAK) {
    m->stateApi->getSectionData(m->drawn.data(), m->state);
    m->haveDrawn = true;
  }
}

}  // namespace

std::string ColumnName(uint32_t column) {
  char letters[8];
  return std::string(letters, WriteColumnName(column, letters));
}

std::string CellAddress(uint32_t column, uint32_t row) {
  return ColumnName(column) + std::to_string(static_cast<uint64_t>(row) + 1);
}

char *WriteColumnName(uint32_t column, char *p) {
  // Written from the last letter back, in place: A-Z, AA-ZZ, AAA-...
  int letters = 1;
  for (int64_t n = static_cast<int64_t>(column) / 26 - 1; n >= 0; n = n / 26 - 1) {
    ++letters;
  }
  char *end = p + letters;
  int64_t n = column;
  for (char *q = end; n >= 0; n = n / 26 - 1) {
    *--q = static_cast<char>('A' + n % 26);
  }
  return end;
}

void SetCellShown(uint32_t originDay, DocCell *c) {
  if (c->kind == CellKind::kText) {
    c->shown = c->text;
  } else {
    SetShownText(c->fields, originDay, &c->shown);
  }
}

std::string CellText(const DocCell &c, ValueForm form, uint32_t originDay) {
  std::string scratch;
  return std::string(CellTextView(c, form, originDay, &scratch));
}

std::string_view CellTextView(const DocCell &c, ValueForm form, uint32_t originDay,
                              std::string *scratch) {
  if (form == ValueForm::kShown || c.kind == CellKind::kText) {
    return c.shown;
  }
  *scratch = RawText(c.fields, originDay);
  return *scratch;
}

CellType TypeOf(const DocCell &c) {
  return c.kind == CellKind::kText ? CellType::kText : DataCellType(c.fields);
}

std::string SectionLabel(bool graph, const std::string &name, uint32_t number) {
  if (!name.empty()) {
    return name;
  }
  return (graph ? "Graph " : "Sheet ") + std::to_string(number);
}

DocColumn ShownColumn(const SheetInfo &sheet, uint32_t index) {
  uint32_t column = sheet.firstColumn + index;
  if (column < sheet.columns.size()) {
    return sheet.columns[column];
  }
  return DocColumn{ColumnName(column), 9};
}

void StartModel(const std::vector<Writer *> &writers, CodePage *codePage, NotebookModel *m) {
  *m = NotebookModel{};
  m->writers = writers;
  m->makeShown = false;
  for (Writer *w : writers) {
    if (w->SeesCalls()) {
      m->callWriters.push_back(w);
    }
    m->makeShown = m->makeShown || w->NeedsShownText();
  }
  m->codePage = codePage;
  m->dateOrigin = QPW_DATE_ORIGIN_JULIAN_DAY;
}

void EndSection(NotebookModel *m) {
  if (!m->inSection) {
    return;
  }
  m->inSection = false;
  if (m->graph) {
    if (m->haveDrawn) {
      m->graphInfo.description =
          DescribeGraph(m->haveSettled ? m->settled : m->drawn, m->drawn, m->codePage);
    }
    for (Writer *w : m->writers) {
      w->Graph(m->graphInfo, m->drawing.drawing);
    }
    m->drawing = DrawingBuild{};
    return;
  }
  BeginSheet(m);
  // A reading that stopped inside a row still shows the row's cells.
  FlushRow(m);
  for (Writer *w : m->writers) {
    w->EndSheet(m->sheet);
  }
}

void ApplyDataCell(const uint8_t *record, NotebookModel *m) {
  OnDataCell(record, m);
}

void ApplyBreak(uint32_t kind, NotebookModel *m) {
  if (m->inSection && m->graph) {
    // A drawing sees its breaks as calls.
    HostCall call;
    call.id = SO_EMIT_BREAK;
    call.args[0] = kind;
    ApplyCall(call, m);
    return;
  }
  OnBreak(kind, m);
}

void ApplyCall(const HostCall &call, NotebookModel *m) {
  for (Writer *w : m->callWriters) {
    w->Call(call);
  }
  TakeState(call, m);
  switch (call.id) {
    case SO_SET_SECTION_TYPE:
      StartSection(static_cast<uint16_t>(call.args[0]), m);
      break;
    case SO_SET_SECTION_NAME:
      if (m->inSection) {
        (m->graph ? m->graphInfo.name : m->sheet.name) =
            CodePageToUtf8(Bytes(call.text), m->codePage);
      }
      break;
    case SO_EMIT_COLUMN:
      if (m->inSection && !m->graph && !m->begun) {
        m->sheet.columns.push_back(
            DocColumn{CodePageToUtf8(ColumnLetters(call.record), m->codePage),
                      U32At(call.record, QPW_COLUMN_WIDTH)});
      }
      break;
    case SO_SET_DATE_ORIGIN:
      m->dateOrigin = call.args[0];
      break;
    case SO_QUERY_HOST:
      if (call.args[0] == 1) {
        OnQueryHost(call.answer & 0xFFFFu, call.answer >> 16, m);
      }
      break;
    case SO_EMIT_DATA_CELL:
      if (call.record.size() >= QPW_DATA_CELL_SIZE) {
        OnDataCell(call.record.data(), m);
      }
      break;
    case SO_EMIT_TEXT_CELL:
      OnTextCell(U16At(call.record, QPW_TEXT_ALIGNMENT), U16At(call.record, QPW_TEXT_ATTRIBUTES),
                 Bytes(call.text), m);
      break;
    case SO_EMIT_TEXT_MORE:
      if (m->pending.kind == CellKind::kText) {
        m->pendingText.append(Bytes(call.text));
      }
      break;
    case SO_EMIT_BREAK:
      OnBreak(call.args[0], m);
      break;
    default:
      break;
  }
  if (m->inSection && m->graph) {
    ApplyDrawingCall(call, m->codePage, &m->drawing);
  }
}

}  // namespace qpwhost
