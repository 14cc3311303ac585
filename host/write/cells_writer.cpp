// The cell listing: JSON Lines, one object for each non-blank cell, the long
// form that data tools load and that streams at any size.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/show/decimal_digits.h"
#include "host/show/escape.h"
#include "host/show/raw_value.h"
#include "host/write/cell_json.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

// Lines are made in one buffer and written some at a time: a stream's
// insertions cost more than the text itself.
constexpr size_t kBatchBytes = 64 * 1024;
// Room for a line's fixed parts, its numbers and its kind and type names.
constexpr size_t kFixedLineRoom = 256;

// A literal's bytes, by a copy of known length.
template <size_t N>
char *Put(char *p, const char (&literal)[N]) {
  std::memcpy(p, literal, N - 1);
  return p + N - 1;
}

// The pieces made for a line are mostly a few bytes: copied in place, where a
// call to copy them would cost more than they.
char *Put(char *p, std::string_view s) {
  if (s.size() > 16) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  for (char c : s) {
    *p++ = c;
  }
  return p;
}

class CellsWriter : public Writer {
 public:
  explicit CellsWriter(std::ostream &out) : out_(out) {}

  void BeginSheet(const SheetInfo &s) override {
    prefix_ = "{\"sheet\": " + std::to_string(s.number) + ", \"name\": " + JsonText(s.name);
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    char number[24];
    const std::string_view rowNumber(
        number, static_cast<size_t>(
                    std::to_chars(number, number + sizeof number, row.row + 1ull).ptr - number));
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const DocCell &c = row.cells[i];
      if (IsBlank(c)) {
        continue;
      }
      const CellType type = TypeOf(c);
      const uint32_t column = s.firstColumn + static_cast<uint32_t>(i);
      const std::string iso = IsoJson(c, type, s.dateOrigin);
      char *p = Room(prefix_.size() + kFixedLineRoom + kMostDigitsTextBytes + iso.size() +
                     kJsonTextRoom * (c.text.size() + c.shown.size()) + 4);
      p = Put(p, prefix_);
      p = Put(p, ", \"address\": \"");
      p = WriteColumnName(column, p);
      p = Put(p, rowNumber);
      p = Put(p, "\", \"row\": ");
      p = Put(p, rowNumber);
      p = Put(p, ", \"column\": ");
      p = std::to_chars(p, p + 16, column + 1ull).ptr;
      p = Put(p, ", \"kind\": \"");
      p = Put(p, KindName(c));
      p = Put(p, "\", \"type\": \"");
      p = Put(p, CellTypeName(type));
      p = Put(p, "\", \"value\": ");
      p = c.kind == CellKind::kText ? WriteJsonText(c.text, p) : WriteJsonValue(c.fields, p);
      p = Put(p, ", \"shown\": ");
      p = WriteJsonText(c.shown, p);
      p = Put(p, iso);
      p = Put(p, "}\n");
      used_ = static_cast<size_t>(p - lines_.data());
    }
    if (used_ >= kBatchBytes) {
      Flush();
    }
  }

  void EndSheet(const SheetInfo &) override { Flush(); }

  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
  // The place for a line of at most `bytes` bytes after those made so far.
  char *Room(size_t bytes) {
    if (lines_.size() < used_ + bytes) {
      lines_.resize(std::max(used_ + bytes, 2 * lines_.size()));
    }
    return lines_.data() + used_;
  }

  void Flush() {
    out_.write(lines_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  std::ostream &out_;
  std::string prefix_;
  std::vector<char> lines_;
  size_t used_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out) {
  return std::make_unique<CellsWriter>(out);
}

}  // namespace qpwhost
