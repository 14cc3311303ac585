// The cell listing: JSON Lines, one object for each non-blank cell, the long
// form that data tools load and that streams at any size.
#include <string>

#include "host/show/escape.h"
#include "host/write/cell_json.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class CellsWriter : public Writer {
 public:
  explicit CellsWriter(std::ostream &out) : out_(out) {}

  void BeginSheet(const SheetInfo &s) override {
    prefix_ = "{\"sheet\": " + std::to_string(s.number) + ", \"name\": " + JsonText(s.name);
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const DocCell &c = row.cells[i];
      if (IsBlank(c)) {
        continue;
      }
      const CellType type = TypeOf(c);
      const uint32_t column = s.firstColumn + static_cast<uint32_t>(i);
      // One line is made whole and written at once: a stream's insertions
      // cost more than the text itself.
      line_.assign(prefix_);
      line_.append(", \"address\": \"").append(CellAddress(column, row.row));
      line_.append("\", \"row\": ").append(std::to_string(row.row + 1));
      line_.append(", \"column\": ").append(std::to_string(column + 1));
      line_.append(", \"kind\": \"").append(KindName(c));
      line_.append("\", \"type\": \"").append(CellTypeName(type));
      line_.append("\", \"value\": ").append(ValueJson(c));
      line_.append(", \"shown\": ").append(JsonText(c.shown));
      line_.append(IsoJson(c, type, s.dateOrigin)).append("}\n");
      out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }
  }

  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
  std::ostream &out_;
  std::string prefix_;
  std::string line_;
};

}  // namespace

std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out) {
  return std::make_unique<CellsWriter>(out);
}

}  // namespace qpwhost
