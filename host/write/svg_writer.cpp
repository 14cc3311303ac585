// The pictures of a notebook's graph sections: one file each in an SVG
// directory, named by its number, or inline in a page.
#include <cstdio>
#include <sstream>

#include "host/write/graph_files_writer.h"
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

std::unique_ptr<Writer> MakeSvgFilesWriter(const std::string &dir) {
  return MakeGraphFilesWriter(
      dir, SvgFileName,
      [](const Drawing &drawing, const SvgOptions &options, std::string *svg, std::string *) {
        std::ostringstream out;
        WriteSvg(drawing, options, out);
        *svg = out.str();
        return true;
      });
}

}  // namespace qpwhost
