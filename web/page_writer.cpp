/*
 * Turns the reader's callbacks into a stream of page events, mostly small JSON texts. BeginSheet
 * announces a sheet and resets its totals, Row appends to a text batch, and EndSheet flushes what
 * is left before it reports the totals. Graphs bypass the batch: each goes out at once as a label
 * event followed by its SVG. The batch is not cleared at BeginSheet, so a sheet's EndSheet must
 * come before the next sheet begins, or rows would arrive under the wrong one.
 */
#include "page_writer.h"

#include <sstream>
#include <string>
#include <vector>

#include "host/show/escape.h"
#include "host/show/raw_value.h"
#include "host/write/svg_output.h"
#include "page_events.h"
#include "qpwfilter.h"

namespace qpwweb {

using namespace qpwhost;

namespace {

constexpr size_t kBatchBytes = 64 * 1024;  // a rows event once its text passes this
constexpr uint64_t kProgressCells = 4096;  // a progress event after this many more cells

class PageWriter : public Writer {
 public:
  PageWriter() = default;

  void BeginSheet(const SheetInfo &s) override {
    std::string json = "{\"section\": " + std::to_string(s.section) +
                       ", \"number\": " + std::to_string(s.number) +
                       ", \"label\": " + JsonText(SectionLabel(s)) +
                       ", \"firstColumn\": " + std::to_string(s.firstColumn) + ", \"columns\": [";
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      const DocColumn column = ShownColumn(s, i);
      json += (i == 0 ? "{\"name\": " : ", {\"name\": ") + JsonText(column.name) +
              ", \"width\": " + std::to_string(column.width) + "}";
    }
    Send(Event::kSheet, json + "]}");
    rows_ = 0;
    columns_ = 0;
    numberWidths_.clear();
    widened_ = false;
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    // An empty batch opens the outer array here and Flush closes it. Row 5 with a blank and then a
    // text cell "ab" gives [[5,[0,["ab",style,type]]].
    batch_ += batch_.empty() ? "[[" : ",[";
    batch_ += std::to_string(row.row) + ",[";
    if (numberWidths_.size() < row.cells.size()) {
      numberWidths_.resize(row.cells.size());
    }
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const DocCell &c = row.cells[i];
      if (i != 0) {
        batch_ += ',';
      }
      // A blank still takes a place, so an entry's position in the array stays its index in
      // row.cells. It skips the cell count below.
      if (IsBlank(c)) {
        batch_ += '0';
        continue;
      }
      const CellType type = TypeOf(c);
      batch_ += '[' + JsonText(c.shown) + ',' + std::to_string(CellStyle(c)) + ',' +
                std::to_string(static_cast<int>(type));
      if (c.kind != CellKind::kText) {
        const size_t width = CharacterCount(c.shown);
        if (width > numberWidths_[i]) {
          numberWidths_[i] = width;
          widened_ = true;
        }
        // The value as data, where it is not the shown text itself.
        if (!(c.kind == CellKind::kInteger && IsGeneral(c.fields))) {
          const std::string raw = RawText(c.fields, s.dateOrigin);
          if (raw != c.shown) {
            batch_ += ',' + JsonText(raw);
          }
        }
      }
      batch_ += ']';
      ++cells_;
    }
    batch_ += "]]";
    // One past the last row's index, not a count of rows sent: a sheet whose only row is 9 reports
    // 10.
    rows_ = row.row + 1;
    columns_ = std::max(columns_, static_cast<uint32_t>(row.cells.size()));
    // Tested only after a whole row, so an event may exceed the limit but never splits a row.
    if (batch_.size() >= kBatchBytes) {
      Flush();
    }
    if (cells_ >= nextProgress_) {
      // Counted from the present total, so a wide row sends one event at most: going from 4000 to
      // 13000 cells sets the next at 17096. The total runs on across sheets.
      nextProgress_ = cells_ + kProgressCells;
      Send(Event::kProgress, "{\"cells\": " + std::to_string(cells_) + "}");
    }
  }

  void EndSheet(const SheetInfo &s) override {
    Flush();
    Send(Event::kEndSheet, "{\"section\": " + std::to_string(s.section) +
                               ", \"rows\": " + std::to_string(rows_) +
                               ", \"columns\": " + std::to_string(columns_) + "}");
  }

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    Send(Event::kGraph, "{\"section\": " + std::to_string(g.section) +
                            ", \"number\": " + std::to_string(g.number) +
                            ", \"label\": " + JsonText(SectionLabel(g)) + "}");
    std::ostringstream svg;
    WriteSvg(drawing, GraphSvgOptions(g), svg);
    Send(Event::kSvg, svg.str());
  }

  void EndNotebook(const ReadEnd &end) override {
    Send(Event::kEnd, std::string("{\"complete\": ") + (end.complete ? "true" : "false") +
                          ", \"reason\": " + JsonText(end.reason) + "}");
  }

 private:
  // The rows so far; first the widest number of each column where one grew.
  void Flush() {
    // Widths go out ahead of the rows that raised them, as the full list for the sheet.
    if (widened_) {
      std::string json = "[";
      for (size_t i = 0; i < numberWidths_.size(); ++i) {
        json += (i == 0 ? "" : ",") + std::to_string(numberWidths_[i]);
      }
      Send(Event::kWidths, json + "]");
      widened_ = false;
    }
    if (!batch_.empty()) {
      Send(Event::kRows, batch_ + "]");
      batch_.clear();
    }
  }

  std::string batch_;
  uint32_t rows_ = 0;
  uint32_t columns_ = 0;
  std::vector<size_t> numberWidths_;  // characters, of the cells that are no label
  bool widened_ = false;
  uint64_t cells_ = 0;
  uint64_t nextProgress_ = kProgressCells;
};

}  // namespace

int CellStyle(const DocCell &cell) {
  // The masks keep the two fields apart: attributes 3 with alignment 2 give 3 | 32 = 35.
  return (cell.attributes & 15) | (cell.alignment & 3) << 4;
}

std::unique_ptr<Writer> MakePageWriter() {
  return std::make_unique<PageWriter>();
}

}  // namespace qpwweb
