// The pictures of a notebook's graph sections: one file each in an SVG
// directory, named by its number, or inline in a page.
#include <cstdio>

#include "host/write/svg_output.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

std::string SvgFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "graph-%02zu.svg", number);
  return name;
}

void WriteInlineSvg(const GraphInfo &graph, const Drawing &drawing, std::ostream &out) {
  SvgOptions options = GraphSvgOptions(graph);
  options.idPrefix = "s" + std::to_string(graph.section + 1) + "-";
  options.standalone = false;
  WriteSvg(drawing, options, out);
}

}  // namespace qpwhost
