#include "host/cli/stdout_lines.h"

#include <string>

#include "host/show/escape.h"

namespace qpwhost {

void PrintSections(const std::vector<SectionEntry> &sections, std::ostream &out) {
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionEntry &s = sections[i];
    out << i + 1 << "  " << (s.graph ? "graph" : "sheet") << "  "
        << PlainText(SectionLabel(s.graph, s.name, s.number));
    if (!s.graph) {
      const std::string range = UsedRange(s);
      out << "  ("
          << (range.empty()
                  ? "no cells"
                  : range + ", " + std::to_string(s.cells) + (s.cells == 1 ? " cell" : " cells"))
          << ")";
    } else if (!s.graphSummary.empty()) {
      out << "  (" << PlainText(s.graphSummary) << ")";
    }
    out << '\n';
  }
}

const char *HeadingEnd(const Options &o) {
  return o.list ? "\n" : o.form->lineEnd;
}

void Heading(const Options &o, Input *in, const Streams &s) {
  if (s.headings != nullptr && *s.headings > 0) {
    s.out << HeadingEnd(o);
  }
  s.out << "==> " << PlainText(in->name) << " <==" << HeadingEnd(o);
  in->headed = true;
}

}  // namespace qpwhost
