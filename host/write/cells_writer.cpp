// The cell listing: JSON Lines, one object for each non-blank cell, the long
// form that data tools load and that streams at any size.
#include <charconv>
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
    char number[16];
    const auto rowEnd = std::to_chars(number, number + sizeof number, row.row + 1ull).ptr;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const DocCell &c = row.cells[i];
      if (IsBlank(c)) {
        continue;
      }
      const CellType type = TypeOf(c);
      const uint32_t column = s.firstColumn + static_cast<uint32_t>(i);
      lines_.append(prefix_);
      lines_.append(", \"address\": \"");
      AppendColumnName(column, &lines_);
      lines_.append(number, rowEnd).append("\", \"row\": ").append(number, rowEnd);
      lines_.append(", \"column\": ").append(std::to_string(column + 1));
      lines_.append(", \"kind\": \"").append(KindName(c));
      lines_.append("\", \"type\": \"").append(CellTypeName(type));
      lines_.append("\", \"value\": ");
      if (c.kind == CellKind::kText) {
        AppendJsonText(c.text, &lines_);
      } else {
        lines_.append(ValueJson(c));
      }
      lines_.append(", \"shown\": ");
      AppendJsonText(c.shown, &lines_);
      lines_.append(IsoJson(c, type, s.dateOrigin)).append("}\n");
    }
    // Lines are written some at a time: a stream's insertions cost more than
    // the text itself.
    if (lines_.size() >= kBatchBytes) {
      Flush();
    }
  }

  void EndSheet(const SheetInfo &) override { Flush(); }

  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
  static constexpr size_t kBatchBytes = 64 * 1024;

  void Flush() {
    out_.write(lines_.data(), static_cast<std::streamsize>(lines_.size()));
    lines_.clear();
  }

  std::ostream &out_;
  std::string prefix_;
  std::string lines_;
};

}  // namespace

std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out) {
  return std::make_unique<CellsWriter>(out);
}

}  // namespace qpwhost
