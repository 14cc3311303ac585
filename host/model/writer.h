// What a writer receives of a notebook: its sections in order, a sheet row by
// row as the library completes it, a graph as its drawing, and how the
// reading ended. A writer keeps what it needs of one row at most; one that
// must know a sheet's extent before its first row asks for the measure, which
// the reader takes in a first pass over the section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/cells.h"
#include "host/model/drawing.h"
#include "host/model/graph_description.h"
#include "host/session/host_calls.h"

namespace qpwhost {

struct NotebookInfo {
  std::string title;     // the notebook's file name, for page titles
  std::string source{};  // the notebook's path as it was opened ("" when it has none but its title)
  ValueForm values = ValueForm::kShown;  // what the text and CSV forms show of a value
  bool wide = false;  // text table: every column as wide as its widest text, nothing spills
  bool escapeFormulas = false;  // CSV: a field a spreadsheet would take for a formula gets a '
  // When the notebook was made, for the workbook's creation time: seconds
  // since 1970 (UTC); -1 for the time of writing.
  int64_t created = -1;
};

// The extent of a sheet: its used range within the columns shown, and the
// widest shown text of each column, of any cell and of cells that are no label.
struct SheetMeasure {
  uint32_t rows = 0;                 // rows up to the last with a non-blank cell
  uint32_t columns = 0;              // shown columns up to the last with a non-blank cell
  std::vector<size_t> widths;        // characters, per shown column (PlainText of CellText in the
                                     // notebook's ValueForm)
  std::vector<size_t> numberWidths;  // the same, of the cells that are no label
};

struct SheetInfo {
  size_t section = 0;              // index among all sections, from 0
  uint32_t number = 0;             // 1, 2, ... among the sheets
  int32_t notebookIndex = -1;      // the notebook's index of the sheet; -1 unknown
  std::string name;                // UTF-8; empty when the library sent none
  std::vector<DocColumn> columns;  // as sent, from column 0
  // Columns shown: firstColumn .. firstColumn + columnCount - 1 (the range the
  // host asked for, within the sheet).
  uint32_t firstColumn = 0;
  uint32_t columnCount = 0;
  uint32_t dateOrigin = 0;                // Julian day number of serial 0
  const SheetMeasure *measure = nullptr;  // set for writers that ask for it
};

// Cells side by side, as a row holds them.
struct CellSpan {
  const DocCell *first = nullptr;
  size_t count = 0;

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const DocCell &operator[](size_t i) const { return first[i]; }
  const DocCell &back() const { return first[count - 1]; }
  const DocCell *begin() const { return first; }
  const DocCell *end() const { return first + count; }
};

// One row: cells[i] is the cell of column firstColumn + i; the row ends with
// its last non-blank cell, and rows without one are not sent.
struct RowCells {
  uint32_t row = 0;  // 0-based
  CellSpan cells;
};

struct GraphInfo {
  size_t section = 0;            // index among all sections, from 0
  uint32_t number = 0;           // 1, 2, ... among the graphs
  std::string name;              // UTF-8
  GraphDescription description;  // known: false when the reading gave no section state
};

// How a reading ended.
struct ReadEnd {
  bool complete = true;
  std::string reason;  // when incomplete: one line on where and why it ended
};

// The label of a section in listings: its name, or "Sheet N" / "Graph N".
std::string SectionLabel(bool graph, const std::string &name, uint32_t number);
inline std::string SectionLabel(const SheetInfo &s) {
  return SectionLabel(false, s.name, s.number);
}
inline std::string SectionLabel(const GraphInfo &g) {
  return SectionLabel(true, g.name, g.number);
}

// The column a sheet shows at `index` (0-based from firstColumn): the column
// sent for it, or its letters and the default width of 9.
DocColumn ShownColumn(const SheetInfo &sheet, uint32_t index);

class Writer {
 public:
  virtual ~Writer() = default;
  // True when BeginSheet must carry the sheet's measure.
  virtual bool NeedsMeasure() const { return false; }
  // True when Call must see every routine call (false spares the reading a
  // call per routine call).
  virtual bool SeesCalls() const { return false; }
  // False when the writer makes the shown texts of its rows' data and text
  // cells itself (DocCell::shown arrives empty): then, when no writer needs
  // them, the reading makes none.
  virtual bool NeedsShownText() const { return true; }
  // Every routine call of the reading, once its answer is set.
  virtual void Call(const HostCall &) {}
  virtual void BeginNotebook(const NotebookInfo &) {}
  virtual void BeginSheet(const SheetInfo &) {}
  virtual void Row(const SheetInfo &, const RowCells &) {}
  virtual void EndSheet(const SheetInfo &) {}
  virtual void Graph(const GraphInfo &, const Drawing &) {}
  virtual void EndNotebook(const ReadEnd &) {}
  // "" while all is well; else why the output could not be written.
  virtual std::string Failure() const { return {}; }
  // "" or lines (one a line, "\n" between them) on what the output shows
  // only approximately.
  virtual std::string Notice() const { return {}; }
};

// The first of the writers' failures, or "" when none has one.
inline std::string WritersFailure(const std::vector<Writer *> &writers) {
  for (const Writer *w : writers) {
    if (std::string failure = w->Failure(); !failure.empty()) {
      return failure;
    }
  }
  return {};
}

// The first of the writers' notices, or "" when none has one.
inline std::string WritersNotice(const std::vector<Writer *> &writers) {
  for (const Writer *w : writers) {
    if (std::string notice = w->Notice(); !notice.empty()) {
      return notice;
    }
  }
  return {};
}

}  // namespace qpwhost
