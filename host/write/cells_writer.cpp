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
      out_ << prefix_ << ", \"address\": \"" << CellAddress(column, row.row)
           << "\", \"row\": " << row.row + 1 << ", \"column\": " << column + 1 << ", \"kind\": \""
           << KindName(c) << "\", \"type\": \"" << CellTypeName(type)
           << "\", \"value\": " << ValueJson(c) << ", \"shown\": " << JsonText(c.shown)
           << IsoJson(c, type, s.dateOrigin) << "}\n";
    }
  }

  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
  std::ostream &out_;
  std::string prefix_;
};

}  // namespace

std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out) {
  return std::make_unique<CellsWriter>(out);
}

}  // namespace qpwhost
