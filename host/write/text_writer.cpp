// The aligned text table form.
#include <algorithm>
#include <string>
#include <vector>

#include "host/show/escape.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The widest a column is padded to: a negative default-width record makes the
// library send a width near 2^32 characters.
constexpr size_t kMaxPadWidth = 255;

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

class TextWriter : public Writer {
 public:
  explicit TextWriter(std::ostream &out) : out_(out) {}

  bool NeedsMeasure() const override { return true; }

  void BeginNotebook(const NotebookInfo &info) override { values_ = info.values; }

  void BeginSheet(const SheetInfo &s) override {
    Title(PlainText(SectionLabel(s)));
    // A column is as wide as the notebook says, and wider where a text needs
    // it: nothing is cut. The table spans the sheet's used range.
    const SheetMeasure empty;
    const SheetMeasure &m = s.measure != nullptr ? *s.measure : empty;
    columns_ = std::min(m.columns, s.columnCount);
    widths_.assign(columns_, 0);
    nextRow_ = 0;
    numberWidth_ = std::to_string(std::max<uint32_t>(m.rows, 1)).size();
    if (columns_ == 0) {
      return;
    }
    std::string header(numberWidth_, ' ');
    for (uint32_t i = 0; i < columns_; ++i) {
      DocColumn column = ShownColumn(s, i);
      std::string name = PlainText(column.name);
      widths_[i] = std::max({std::min<size_t>(column.width, kMaxPadWidth), CharacterCount(name),
                             i < m.widths.size() ? m.widths[i] : 0});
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
    for (uint32_t i = 0; i < columns_; ++i) {
      const DocCell blank;
      const DocCell &c = i < row.cells.size() ? row.cells[i] : blank;
      line += "  " + Pad(PlainText(CellText(c, values_, s.dateOrigin)), widths_[i], c.alignment);
    }
    Line(line);
    nextRow_ = row.row + 1;
  }

  void Graph(const GraphInfo &g, const Drawing &) override {
    Title("Graph: " + PlainText(SectionLabel(g)));
  }

  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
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
  size_t sections_ = 0;
  uint32_t columns_ = 0;
  std::vector<size_t> widths_;
  size_t numberWidth_ = 1;
  uint32_t nextRow_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeTextWriter(std::ostream &out) {
  return std::make_unique<TextWriter>(out);
}

}  // namespace qpwhost
