// The HTML form: one self-contained HTML5 page.
#include <string>

#include "host/show/escape.h"
#include "host/write/output.h"
#include "host/write/svg_output.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The letters must match those that CellClasses gives. The rule for .u.s is needed because .u and
// .s set the same property: without it a cell with both would show only the strikeout.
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

// The class list of a cell: alignment, then bold, italic, underline, strikeout.
std::string CellClasses(const DocCell &c) {
  // A bold cell aligned right gives "r b". Any other alignment than right or centre adds no class,
  // and a cell with nothing to mark gives an empty string, for which WriteSheet leaves the
  // attribute out.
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

// Writes the full grid, a td for every column of every row, blank cells included. Text from the
// notebook goes through HtmlText; the class names are fixed letters and need no escaping.
void WriteSheet(const DocSection &s, std::ostream &out) {
  // The first col has no width and stands for the column of row numbers. Without it every width
  // below would apply one column too far left, as would the names without the empty th.
  out << "<table>\n<colgroup><col>";
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    out << "<col style=\"width:" << ShownColumn(s, i).width << "ch\">";
  }
  out << "</colgroup>\n<thead><tr><th></th>";
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    out << "<th>" << HtmlText(ShownColumn(s, i).name) << "</th>";
  }
  out << "</tr></thead>\n<tbody>\n";
  for (size_t r = 0; r < s.rows.size(); ++r) {
    // Rows count from 0 in the document and from 1 on the page.
    out << "<tr><th>" << r + 1 << "</th>";
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      const DocCell &c = CellAt(s, r, i);
      std::string classes = CellClasses(c);
      out << (classes.empty() ? "<td>" : "<td class=\"" + classes + "\">") << HtmlText(c.shown)
          << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

void WriteHtml(const Document &doc, std::string_view title, std::ostream &out) {
  // Escaped once for both places that show it, the title element and the heading.
  std::string escapedTitle = HtmlText(title);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << escapedTitle << "</title>\n<style>\n"
      << kStyle << "</style>\n</head>\n<body>\n<h1>" << escapedTitle << "</h1>\n";
  // Sections keep the document's order, sheets and graphs mixed, each in a section element of its
  // own. The index goes to WriteInlineSvg along with the graph.
  for (size_t i = 0; i < doc.sections.size(); ++i) {
    const DocSection &s = doc.sections[i];
    out << "<section>\n";
    if (s.type == QPW_SECTION_GRAPH) {
      out << "<h2>Graph: " << HtmlText(SectionLabel(s)) << "</h2>\n";
      WriteInlineSvg(s, i, out);
    } else {
      out << "<h2>" << HtmlText(SectionLabel(s)) << "</h2>\n";
      WriteSheet(s, out);
    }
    out << "</section>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace qpwhost
