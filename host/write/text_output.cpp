// The aligned text table form.
#include <algorithm>
#include <string>
#include <vector>

#include "host/show/escape.h"
#include "host/write/output.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The widest a column is padded to: a negative default-width record makes the
// library send a width near 2^32 characters.
constexpr size_t kMaxPadWidth = 255;

// The width counts characters, not bytes, so UTF-8 text lines up. A text that fills or exceeds the
// width comes back whole. When centring leaves an odd number of spaces the extra one goes right: 3
// characters in a width of 8 get 2 before and 3 after.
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

void WriteLine(std::string line, std::ostream &out) {
  // A line of nothing but spaces becomes empty: the search returns npos, and npos + 1 wraps to 0.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

// Works in two passes: the first converts every cell and settles the widths, the second pads and
// writes, since even the header depends on the widest text of each column.
void WriteSheet(const DocSection &s, std::ostream &out) {
  // A column is as wide as the notebook says, and wider where a text needs it:
  // nothing is cut.
  std::vector<size_t> widths(s.columnCount);
  std::vector<std::string> names(s.columnCount);
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    DocColumn column = ShownColumn(s, i);
    names[i] = PlainText(column.name);
    widths[i] = std::max(std::min<size_t>(column.width, kMaxPadWidth), CharacterCount(names[i]));
  }
  std::vector<std::vector<std::string>> shown(s.rows.size());
  for (size_t r = 0; r < s.rows.size(); ++r) {
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      shown[r].push_back(PlainText(CellAt(s, r, i).shown));
      // This growth is not held to kMaxPadWidth: a text of 300 characters makes its column 300
      // wide.
      widths[i] = std::max(widths[i], CharacterCount(shown[r][i]));
    }
  }
  // The digits of the last row number: 120 rows need 3. A sheet without rows still gets 1.
  size_t numberWidth = std::to_string(std::max<size_t>(s.rows.size(), 1)).size();
  std::string header(numberWidth, ' ');
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    header += "  " + Pad(names[i], widths[i], QPW_ALIGN_CENTRE);
  }
  WriteLine(header, out);
  for (size_t r = 0; r < s.rows.size(); ++r) {
    std::string line = Pad(std::to_string(r + 1), numberWidth, QPW_ALIGN_RIGHT);
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      line += "  " + Pad(shown[r][i], widths[i], CellAt(s, r, i).alignment);
    }
    WriteLine(line, out);
  }
}

}  // namespace

void WriteText(const Document &doc, std::ostream &out) {
  for (size_t i = 0; i < doc.sections.size(); ++i) {
    const DocSection &s = doc.sections[i];
    if (i != 0) {
      out << '\n';
    }
    // A graph section contributes only its heading, and the blank line between sections applies to
    // it too.
    if (s.type == QPW_SECTION_GRAPH) {
      out << "== Graph: " << PlainText(SectionLabel(s)) << " ==\n";
      continue;
    }
    out << "== " << PlainText(SectionLabel(s)) << " ==\n";
    WriteSheet(s, out);
  }
}

}  // namespace qpwhost
