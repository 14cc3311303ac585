// The cell listing: JSON Lines, one object for each non-blank cell, the long
// form that data tools load and that streams at any size.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/output/stream_failure.h"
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

// The pieces made for a line are mostly a few bytes: copied in place by two
// moves of a word that may overlap, where a call to copy them would cost more
// than they.
template <typename Word>
[[gnu::always_inline]] inline void PutEnds(char *p, const char *from, size_t n) {
  Word first;
  Word last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + n - sizeof last, sizeof last);
  std::memcpy(p, &first, sizeof first);
  std::memcpy(p + n - sizeof last, &last, sizeof last);
}

[[gnu::always_inline]] inline char *Put(char *p, std::string_view s) {
  const size_t n = s.size();
  if (n > 16) {
    std::memcpy(p, s.data(), n);
  } else if (n >= 8) {
    PutEnds<uint64_t>(p, s.data(), n);
  } else if (n >= 4) {
    PutEnds<uint32_t>(p, s.data(), n);
  } else {
    for (size_t i = 0; i < n; ++i) {
      p[i] = s[i];
    }
  }
  return p + n;
}

class CellsWriter : public Writer {
 public:
  explicit CellsWriter(std::ostream &out) : out_(out) {}

  // A number's value and shown text mostly come from the same digits: made
  // here together.
  bool NeedsShownText() const override { return false; }

  // Each shown column's line begins alike up to the row in its address, and
  // has the same column number: made once a sheet.
  void BeginSheet(const SheetInfo &s) override {
    const std::string prefix =
        "{\"sheet\": " + std::to_string(s.number) + ", \"name\": " + JsonText(s.name);
    heads_.assign(s.columnCount, std::string());
    columnTexts_.assign(s.columnCount, std::string());
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      heads_[i] = prefix + ", \"address\": \"" + ColumnName(s.firstColumn + i);
      columnTexts_[i] = ", \"column\": " + std::to_string(s.firstColumn + i + 1ull);
    }
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    char number[24];
    const std::string_view rowNumber(
        number, static_cast<size_t>(
                    std::to_chars(number, number + sizeof number, row.row + 1ull).ptr - number));
    for (size_t i = 0; i < std::min(row.cells.size(), heads_.size()); ++i) {
      const DocCell &c = row.cells[i];
      if (IsBlank(c)) {
        continue;
      }
      const CellType type = TypeOf(c);
      const std::string iso = IsoJson(c, type, s.dateOrigin);
      const std::string &head = heads_[i];
      // The value and the shown text of a number, made before the line's
      // room is known.
      char valueDigits[kMostDigitsTextBytes];
      char *valueEnd = valueDigits;
      char shownDigits[kMostDigitsTextBytes];
      char *shownEnd = shownDigits;
      const bool sameDigits =
          c.kind != CellKind::kText && WriteValueAndShown(c.fields, &valueEnd, &shownEnd);
      const std::string shown = c.kind == CellKind::kText || sameDigits
                                    ? std::string()
                                    : ShownText(c.fields, s.dateOrigin);
      char *p = Room(head.size() + kFixedLineRoom + 2 * kMostDigitsTextBytes + iso.size() +
                     kJsonTextRoom * (2 * c.text.size() + shown.size()) + 4);
      p = Put(p, head);
      p = Put(p, rowNumber);
      p = Put(p, "\", \"row\": ");
      p = Put(p, rowNumber);
      p = Put(p, columnTexts_[i]);
      p = Put(p, ", \"kind\": \"");
      p = Put(p, KindName(c));
      p = Put(p, "\", \"type\": \"");
      p = Put(p, CellTypeName(type));
      p = Put(p, "\", \"value\": ");
      if (c.kind == CellKind::kText) {
        // A label is its own shown text: escaped once, written twice.
        char *value = p;
        p = WriteJsonText(c.text, p);
        const std::string_view escaped(value, static_cast<size_t>(p - value));
        p = Put(p, ", \"shown\": ");
        p = Put(p, escaped);
      } else if (sameDigits) {
        p = Put(p, std::string_view(valueDigits, static_cast<size_t>(valueEnd - valueDigits)));
        p = Put(p, ", \"shown\": \"");
        p = Put(p, std::string_view(shownDigits, static_cast<size_t>(shownEnd - shownDigits)));
        p = Put(p, "\"");
      } else {
        p = WriteJsonValue(c.fields, p);
        p = Put(p, ", \"shown\": ");
        p = WriteJsonText(shown, p);
      }
      p = Put(p, iso);
      p = Put(p, "}\n");
      used_ = static_cast<size_t>(p - lines_.data());
    }
    if (used_ >= kBatchBytes) {
      Flush();
    }
  }

  void EndSheet(const SheetInfo &) override { Flush(); }

  std::string Failure() const override { return StreamFailure(out_); }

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
  std::vector<std::string> heads_;        // shown column: the line up to its address's row
  std::vector<std::string> columnTexts_;  // shown column: `, "column": N`
  std::vector<char> lines_;
  size_t used_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out) {
  return std::make_unique<CellsWriter>(out);
}

}  // namespace qpwhost
