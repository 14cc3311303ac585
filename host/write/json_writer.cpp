// The JSON form: every section, with raw values and shown texts, and whether
// the notebook was read to its end.
#include <map>
#include <string>

#include "host/output/stream_failure.h"
#include "host/show/escape.h"
#include "host/write/cell_json.h"
#include "host/write/graph_json.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The ISO text is joined right after the shown text with no separator, so IsoJson has to bring its
// own leading comma whenever it returns something.
std::string CellJson(const DocCell &c, uint32_t dateOrigin) {
  if (IsBlank(c)) {
    return "null";
  }
  const CellType type = TypeOf(c);
  std::string json = "{\"kind\": \"" + std::string(KindName(c)) + "\", \"type\": \"" +
                     std::string(CellTypeName(type)) + "\", \"value\": " + ValueJson(c) +
                     ", \"shown\": " + JsonText(c.shown) + IsoJson(c, type, dateOrigin);
  if (c.kind != CellKind::kText) {
    json += ", \"displayType\": " + std::to_string(c.fields.displayType) +
            ", \"flags\": " + std::to_string(c.fields.flags) +
            ", \"precision\": " + std::to_string(c.fields.precision);
  }
  return json + ", \"alignment\": " + std::to_string(c.alignment) +
         ", \"attributes\": " + std::to_string(c.attributes) + "}";
}

// Writes straight to the stream as the notebook is read, keeping no cells. It relies on call
// order: BeginSheet, then Row with rising row numbers, then EndSheet, with Graph between sheets
// and EndNotebook last. Section opens each section's object, and EndSheet or Graph closes it.
class JsonWriter : public Writer {
 public:
  explicit JsonWriter(std::ostream &out) : out_(out) {}

  void BeginSheet(const SheetInfo &s) override {
    // A negative index gets no entry; the cast would turn -1 into 4294967295.
    if (s.notebookIndex >= 0) {
      // Kept for Graph, whose members are written with the names of the sheets seen up to then.
      sheetNames_[static_cast<uint32_t>(s.notebookIndex)] = s.name;
    }
    Section("sheet", s.name, s.dateOrigin);
    out_ << ",\n      \"firstColumn\": " << s.firstColumn << ",\n      \"columns\": [";
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      DocColumn column = ShownColumn(s, i);
      out_ << (i == 0 ? "" : ", ") << "{\"name\": " << JsonText(column.name)
           << ", \"width\": " << column.width << "}";
    }
    out_ << "],\n      \"rows\": [";
    nextRow_ = 0;
  }

  // A row ends with its last non-blank cell; rows without one are [].
  void Row(const SheetInfo &s, const RowCells &row) override {
    // Skipped rows become empty arrays, so a row's position in the array is its row number. With
    // nextRow_ at 2 and row 5 arriving, rows 2, 3 and 4 are written as [] first.
    for (; nextRow_ < row.row; ++nextRow_) {
      out_ << (nextRow_ == 0 ? "\n        []" : ",\n        []");
    }
    // Row 0 alone goes without a comma: before any later row, either an earlier row or a filler
    // from the loop above has been written.
    out_ << (row.row == 0 ? "\n        [" : ",\n        [");
    for (size_t i = 0; i < row.cells.size(); ++i) {
      out_ << (i == 0 ? "" : ", ") << CellJson(row.cells[i], s.dateOrigin);
    }
    out_ << "]";
    nextRow_ = row.row + 1;
  }

  void EndSheet(const SheetInfo &) override {
    // Nothing is padded after the last row given, so trailing blank rows do not appear. A sheet
    // that had no Row call closes its array on the same line.
    out_ << (nextRow_ == 0 ? "]" : "\n      ]") << "\n    }";
  }

  void Graph(const GraphInfo &g, const Drawing &) override {
    Section("graph", g.name, QPW_DATE_ORIGIN_JULIAN_DAY);
    if (g.description.known) {
      // Placed directly after the name, so this text must start with its own comma.
      out_ << GraphJsonMembers(g.description, sheetNames_, "      ");
    }
    out_ << "\n    }";
  }

  void EndNotebook(const ReadEnd &end) override {
    // Does nothing once a section has been written; for a notebook without sections it writes the
    // opening that the brackets below close.
    Open(QPW_DATE_ORIGIN_JULIAN_DAY);
    out_ << (sections_ == 0 ? "]" : "\n  ]")
         << ",\n  \"complete\": " << (end.complete ? "true" : "false");
    if (!end.complete) {
      out_ << ",\n  \"incomplete\": " << JsonText(end.reason);
    }
    out_ << "\n}\n";
  }

  std::string Failure() const override { return StreamFailure(out_); }

 private:
  // The object opens with the date origin of the first sheet.
  void Open(uint32_t dateOrigin) {
    // The first call fixes the top-level origin and later ones are ignored. Cells still get their
    // own sheet's origin through Row.
    if (!opened_) {
      opened_ = true;
      out_ << "{\n  \"dateOrigin\": " << dateOrigin << ",\n  \"sections\": [";
    }
  }

  void Section(const char *type, const std::string &name, uint32_t dateOrigin) {
    Open(dateOrigin);
    // The count is compared before it is raised, so the first section gets no comma, and
    // EndNotebook can tell an empty list from a filled one.
    out_ << (sections_++ == 0 ? "\n    {" : ",\n    {") << "\n      \"type\": \"" << type
         << "\",\n      \"name\": " << JsonText(name);
  }

  // Held by reference: the stream must outlive the writer.
  std::ostream &out_;
  bool opened_ = false;
  size_t sections_ = 0;
  // The row number the next array element stands for; BeginSheet resets it for each sheet.
  uint32_t nextRow_ = 0;
  std::map<uint32_t, std::string> sheetNames_;  // by the notebook's sheet index
};

}  // namespace

std::unique_ptr<Writer> MakeJsonWriter(std::ostream &out) {
  return std::make_unique<JsonWriter>(out);
}

}  // namespace qpwhost
