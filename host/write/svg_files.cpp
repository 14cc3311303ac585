// The pictures of a document's graph sections: one file each in an SVG
// directory, named by its number, or inline in a page.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/write/svg_output.h"
#include "qpwfilter.h"

namespace qpwhost {

std::string SvgFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "graph-%02zu.svg", number);
  return name;
}

bool WriteSvgFiles(const Document &doc, const std::string &dir, std::string *error) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) {
    if (mkdir(dir.c_str(), 0777) != 0) {
      *error = dir + ": cannot create the directory: " + std::strerror(errno);
      return false;
    }
  } else if (!S_ISDIR(info.st_mode)) {
    *error = dir + ": not a directory";
    return false;
  }
  // Counts graph sections alone: sheet, graph, sheet, graph gives graph-01.svg and graph-02.svg.
  size_t number = 0;
  for (const DocSection &section : doc.sections) {
    if (section.type != QPW_SECTION_GRAPH) {
      continue;
    }
    const std::string path = dir + "/" + SvgFileName(++number);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
      SvgOptions options;
      options.title = SectionLabel(section);
      WriteSvg(section.drawing, options, file);
      // Closed before the check below because buffered data may not be written until now, and a
      // failure then sets the stream's state.
      file.close();
    }
    // Covers both a failed open and a failed write. The first failure stops the run, and files
    // already written stay in the directory.
    if (!file) {
      *error = path + ": cannot be written";
      return false;
    }
  }
  return true;
}

// Several pictures can share one page, so each gets an id prefix from its section's position to
// keep ids apart: index 0 gives "s1-".
void WriteInlineSvg(const DocSection &graph, size_t sectionIndex, std::ostream &out) {
  SvgOptions options;
  options.title = SectionLabel(graph);
  options.idPrefix = "s" + std::to_string(sectionIndex + 1) + "-";
  options.standalone = false;
  WriteSvg(graph.drawing, options, out);
}

}  // namespace qpwhost
