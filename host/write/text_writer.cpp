// The aligned text table form.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/output/stream_failure.h"
#include "host/show/escape.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The widest a column is padded to: a negative default-width record makes the
// library send a width near 2^32 characters.
constexpr size_t kMaxPadWidth = 255;
// The columns between two cells.
constexpr size_t kGap = 2;

std::string Pad(const std::string &text, size_t width, uint16_t alignment) {
  size_t len = CharacterCount(text);
  if (len >= width) {
    return text;
  }
  size_t space = width - len;
  size_t left = alignment == QPW_ALIGN_RIGHT    ? space
                : alignment == QPW_ALIGN_CENTRE ? space / 2
                                                : 0;
  return std::string(left, ' ') + text + std::string(space - left, ' ');
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string &utf8) {
  std::vector<std::string> out;
  for (char c : utf8) {
    if (out.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      out.emplace_back();
    }
    out.back() += c;
  }
  return out;
}

// A row's line as character positions; the first cell to put a character
// at a position keeps it.
struct RowLine {
  std::vector<std::string> chars;
  std::vector<bool> taken;

  void Put(size_t at, const std::string &c) {
    if (chars.size() <= at) {
      chars.resize(at + 1, " ");
      taken.resize(at + 1, false);
    }
    if (!taken[at]) {
      chars[at] = c;
      taken[at] = true;
    }
  }
};

class TextWriter : public Writer {
 public:
  explicit TextWriter(std::ostream &out) : out_(out) {}

  bool NeedsMeasure() const override { return true; }

  void BeginNotebook(const NotebookInfo &info) override {
    values_ = info.values;
    wide_ = info.wide;
  }

  void BeginSheet(const SheetInfo &s) override {
    Title(PlainText(SectionLabel(s)));
    // A column is as wide as the notebook says, and wider where a number
    // needs it (or, --wide, any text): a number is never cut, a label runs
    // over the empty cells beside it. The table spans the sheet's used range.
    const SheetMeasure empty;
    const SheetMeasure &m = s.measure != nullptr ? *s.measure : empty;
    const std::vector<size_t> &texts = wide_ ? m.widths : m.numberWidths;
    columns_ = std::min(m.columns, s.columnCount);
    widths_.assign(columns_, 0);
    starts_.assign(columns_, 0);
    nextRow_ = 0;
    numberWidth_ = std::to_string(std::max<uint32_t>(m.rows, 1)).size();
    if (columns_ == 0) {
      return;
    }
    std::string header(numberWidth_, ' ');
    size_t at = numberWidth_;
    for (uint32_t i = 0; i < columns_; ++i) {
      DocColumn column = ShownColumn(s, i);
      std::string name = PlainText(column.name);
      widths_[i] = std::max({std::min<size_t>(column.width, kMaxPadWidth), CharacterCount(name),
                             i < texts.size() ? texts[i] : 0});
      starts_[i] = at + kGap;
      at = starts_[i] + widths_[i];
      header += "  " + Pad(name, widths_[i], QPW_ALIGN_CENTRE);
    }
    Line(header);
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    if (columns_ == 0) {
      return;
    }
    while (nextRow_ < row.row) {
      Line(Pad(std::to_string(++nextRow_), numberWidth_, QPW_ALIGN_RIGHT));
    }
    std::string line = Pad(std::to_string(row.row + 1), numberWidth_, QPW_ALIGN_RIGHT);
    line += wide_ ? WideCells(s, row) : SpreadCells(s, row);
    Line(line);
    nextRow_ = row.row + 1;
  }

  void Graph(const GraphInfo &g, const Drawing &) override {
    Title("Graph: " + PlainText(SectionLabel(g)));
  }

  std::string Failure() const override { return StreamFailure(out_); }

 private:
  std::string Text(const SheetInfo &s, const RowCells &row, uint32_t i) const {
    return i < row.cells.size() ? PlainText(CellText(row.cells[i], values_, s.dateOrigin)) : "";
  }

  bool Blank(const RowCells &row, uint32_t i) const {
    return i >= row.cells.size() || IsBlank(row.cells[i]);
  }

  // Every cell padded to its column.
  std::string WideCells(const SheetInfo &s, const RowCells &row) const {
    std::string cells;
    for (uint32_t i = 0; i < columns_; ++i) {
      const uint16_t alignment = i < row.cells.size() ? row.cells[i].alignment : 0;
      cells += "  " + Pad(Text(s, row, i), widths_[i], alignment);
    }
    return cells;
  }

  // The cells as the spreadsheet shows them: a label longer than its column
  // runs over the empty cells to its right (a right-aligned one to its left,
  // a centred one both ways) and is cut at the first cell that holds
  // something; past the last column nothing stops it.
  std::string SpreadCells(const SheetInfo &s, const RowCells &row) const {
    RowLine line;
    for (uint32_t i = 0; i < columns_ && i < row.cells.size(); ++i) {
      if (Blank(row, i)) {
        continue;
      }
      const DocCell &c = row.cells[i];
      const std::vector<std::string> chars = Characters(Text(s, row, i));
      const size_t len = chars.size();
      // The extent the text may cover: its own column, widened over blank
      // neighbours.
      size_t from = starts_[i];
      size_t to = starts_[i] + widths_[i];
      if (c.kind == CellKind::kText && len > widths_[i]) {
        if (c.alignment != QPW_ALIGN_LEFT) {
          for (uint32_t j = i; j > 0 && Blank(row, j - 1); --j) {
            from = starts_[j - 1];
          }
        }
        if (c.alignment != QPW_ALIGN_RIGHT) {
          uint32_t j = i + 1;
          for (; j < columns_ && Blank(row, j); ++j) {
            to = starts_[j] + widths_[j];
          }
          if (j == columns_) {
            to = std::max(to, starts_[i] + len);
          }
        }
      }
      // Where the text stands: by its alignment in its own column, centred
      // on it, or ending at its end; what falls outside the extent is cut.
      const auto start = static_cast<int64_t>(starts_[i]);
      const auto own = static_cast<int64_t>(widths_[i]);
      const auto n = static_cast<int64_t>(len);
      const int64_t at = c.alignment == QPW_ALIGN_RIGHT    ? start + own - n
                         : c.alignment == QPW_ALIGN_CENTRE ? start + (own - n) / 2
                                                           : start;
      for (int64_t k = 0; k < n; ++k) {
        const int64_t pos = at + k;
        if (pos >= static_cast<int64_t>(from) && pos < static_cast<int64_t>(to)) {
          line.Put(static_cast<size_t>(pos), chars[static_cast<size_t>(k)]);
        }
      }
    }
    std::string cells;
    for (size_t pos = numberWidth_; pos < line.chars.size(); ++pos) {
      cells += line.chars[pos];
    }
    return cells;
  }

  void Title(const std::string &label) {
    if (sections_++ != 0) {
      out_ << '\n';
    }
    out_ << "== " << label << " ==\n";
  }

  void Line(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    out_ << line << '\n';
  }

  std::ostream &out_;
  ValueForm values_ = ValueForm::kShown;
  bool wide_ = false;
  size_t sections_ = 0;
  uint32_t columns_ = 0;
  std::vector<size_t> widths_;
  std::vector<size_t> starts_;  // the character position of each column's first
  size_t numberWidth_ = 1;
  uint32_t nextRow_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeTextWriter(std::ostream &out) {
  return std::make_unique<TextWriter>(out);
}

}  // namespace qpwhost
