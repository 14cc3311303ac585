// The HTML form: one self-contained HTML5 page.
#include <string>

#include "host/output/stream_failure.h"
#include "host/show/escape.h"
#include "host/write/svg_output.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The class letters are those of CellClasses. Cells keep their spaces and line breaks through
// white-space:pre, and .u.s joins two decorations that would otherwise override each other.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1em}\n"
    "table{border-collapse:collapse;margin-bottom:1.5em}\n"
    "th,td{border:1px solid #ccc;padding:2px 6px;white-space:pre;vertical-align:top}\n"
    "th{background:#eee;font-weight:normal}\n"
    "td.r{text-align:right}\n"
    "td.c{text-align:center}\n"
    ".b{font-weight:bold}\n"
    ".i{font-style:italic}\n"
    ".u{text-decoration:underline}\n"
    ".s{text-decoration:line-through}\n"
    ".u.s{text-decoration:underline line-through}\n"
    "svg{max-width:100%;height:auto}\n";

// The page runs nothing and loads nothing: its style is inline, its
// pictures are inline SVG.
const char kContentSecurityPolicy[] =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'\">\n";

// The class list of a cell: alignment, then bold, italic, underline, strikeout.
std::string CellClasses(const DocCell &c) {
  // WriteRow uses the result twice: as the class attribute, and to decide whether a blank cell may
  // be merged, since one with a class has to stay a cell of its own.
  std::string classes;
  auto add = [&classes](const char *name) {
    classes += classes.empty() ? name : std::string(" ") + name;
  };
  if (c.alignment == QPW_ALIGN_RIGHT) {
    add("r");
  } else if (c.alignment == QPW_ALIGN_CENTRE) {
    add("c");
  }
  if ((c.attributes & QPW_FONT_BOLD) != 0) {
    add("b");
  }
  if ((c.attributes & QPW_FONT_ITALIC) != 0) {
    add("i");
  }
  if ((c.attributes & QPW_FONT_UNDERLINE) != 0) {
    add("u");
  }
  if ((c.attributes & QPW_FONT_STRIKEOUT) != 0) {
    add("s");
  }
  return classes;
}

// Writes the page piece by piece as the reading goes on, holding no rows. BeginNotebook opens the
// page and EndNotebook closes it; between them each sheet needs BeginSheet, its rows in rising
// order, then EndSheet. columns_ and nextRow_ belong to the current sheet, and notDrawn_ counts
// over all graphs.
class HtmlWriter : public Writer {
 public:
  explicit HtmlWriter(std::ostream &out) : out_(out) {}

  // The table's width is written ahead of the rows, so the used columns must be known when
  // BeginSheet runs.
  bool NeedsMeasure() const override { return true; }

  void BeginNotebook(const NotebookInfo &info) override {
    std::string title = HtmlText(info.title);
    out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << kContentSecurityPolicy << "<title>" << title << "</title>\n<style>\n"
         << kStyle << "</style>\n</head>\n<body>\n<h1>" << title << "</h1>\n";
  }

  // The table spans the sheet's used range.
  void BeginSheet(const SheetInfo &s) override {
    // Stands in when the sheet comes without a measure. It must live as long as `m`, which may
    // refer to it.
    const SheetMeasure empty;
    const SheetMeasure &m = s.measure != nullptr ? *s.measure : empty;
    // The smaller count wins: 12 measured columns in a sheet of 10 give 10. The head and every row
    // use this number, which keeps them aligned.
    columns_ = std::min(m.columns, s.columnCount);
    nextRow_ = 0;
    out_ << "<section>\n<h2>" << HtmlText(SectionLabel(s)) << "</h2>\n<table>\n<colgroup><col>";
    for (uint32_t i = 0; i < columns_; ++i) {
      out_ << "<col style=\"width:" << ShownColumn(s, i).width << "ch\">";
    }
    out_ << "</colgroup>\n<thead><tr><th></th>";
    for (uint32_t i = 0; i < columns_; ++i) {
      out_ << "<th>" << HtmlText(ShownColumn(s, i).name) << "</th>";
    }
    out_ << "</tr></thead>\n<tbody>\n";
  }

  void Row(const SheetInfo &, const RowCells &row) override {
    const CellSpan none;
    // Rows without cells do not arrive, so they are filled in here to keep the row numbers
    // unbroken: with nextRow_ at 2 and row 5 arriving, 2, 3 and 4 are written blank first. Nothing
    // is filled in after the last row received.
    while (nextRow_ < row.row) {
      WriteRow(nextRow_++, none);
    }
    WriteRow(row.row, row.cells);
    nextRow_ = row.row + 1;
  }

  void EndSheet(const SheetInfo &) override { out_ << "</tbody>\n</table>\n</section>\n"; }

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    out_ << "<section>\n<h2>Graph: " << HtmlText(SectionLabel(g)) << "</h2>\n";
    WriteInlineSvg(g, drawing, out_);
    out_ << "</section>\n";
    notDrawn_ += GraphNotDrawn(g) ? 1u : 0u;
  }

  void EndNotebook(const ReadEnd &end) override {
    // The note goes inside the body, after the last section, so a page cut short by the reading is
    // still closed properly and says why.
    if (!end.complete) {
      out_ << "<p class=\"incomplete\">Incomplete: " << HtmlText(end.reason) << "</p>\n";
    }
    out_ << "</body>\n</html>\n";
  }

  std::string Failure() const override { return StreamFailure(out_); }

  std::string Notice() const override { return notDrawn_ == 0 ? "" : NotDrawnNotice(notDrawn_); }

 private:
  // A run of blank positions is one cell spanning them, so that a sheet's
  // empty stretches cost a few bytes a row.
  void WriteRow(uint32_t row, const CellSpan &cells) {
    out_ << "<tr><th>" << row + 1 << "</th>";
    // Declared outside the loop because `c` may refer to it for positions past the row's last
    // cell.
    const DocCell blank;
    for (uint32_t i = 0; i < columns_;) {
      const DocCell &c = i < cells.size() ? cells[i] : blank;
      uint32_t span = 1;
      // Only blank cells without classes are joined, and positions past the end of `cells` count
      // as such. With six columns and the cells A, blank, blank, B, the row gets A, a cell
      // spanning 2, B, and another spanning 2.
      if (IsBlank(c) && CellClasses(c).empty()) {
        while (i + span < columns_ && (i + span >= cells.size() || IsBlank(cells[i + span])) &&
               CellClasses(i + span < cells.size() ? cells[i + span] : blank).empty()) {
          ++span;
        }
      }
      std::string classes = CellClasses(c);
      out_ << "<td";
      if (span > 1) {
        out_ << " colspan=\"" << span << "\"";
      }
      out_ << (classes.empty() ? "" : " class=\"" + classes + "\"") << ">" << HtmlText(c.shown)
           << "</td>";
      // Steps over the whole run. The span is at least 1 and stops at columns_, so the loop ends
      // and the spans add up to the table's width.
      i += span;
    }
    out_ << "</tr>\n";
  }

  // Not owned: the stream must outlive the writer.
  std::ostream &out_;
  uint32_t columns_ = 0;
  uint32_t nextRow_ = 0;
  size_t notDrawn_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeHtmlWriter(std::ostream &out) {
  return std::make_unique<HtmlWriter>(out);
}

}  // namespace qpwhost
