// The pictures of a notebook's graph sections: one file each in an SVG
// directory, named by its number, or inline in a page.
#include <cstdio>
#include <fstream>

#include "host/write/output_dir.h"
#include "host/write/svg_output.h"
#include "host/write/writers.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

class SvgFilesWriter : public Writer {
 public:
  explicit SvgFilesWriter(std::string dir) : dir_(std::move(dir)) {}

  void BeginNotebook(const NotebookInfo &) override { failure_ = MakeOutputDirectory(dir_); }

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    if (!failure_.empty()) {
      return;
    }
    const std::string path = dir_ + "/" + SvgFileName(g.number);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
      SvgOptions options;
      options.title = SectionLabel(g);
      WriteSvg(drawing, options, file);
      file.close();
    }
    if (!file) {
      failure_ = path + ": cannot be written";
    }
  }

  std::string Failure() const override { return failure_; }

 private:
  std::string dir_;
  std::string failure_;
};

}  // namespace

std::string SvgFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "graph-%02zu.svg", number);
  return name;
}

void WriteInlineSvg(const GraphInfo &graph, const Drawing &drawing, std::ostream &out) {
  SvgOptions options;
  options.title = SectionLabel(graph);
  options.idPrefix = "s" + std::to_string(graph.section + 1) + "-";
  options.standalone = false;
  WriteSvg(drawing, options, out);
}

std::unique_ptr<Writer> MakeSvgFilesWriter(const std::string &dir) {
  return std::make_unique<SvgFilesWriter>(dir);
}

}  // namespace qpwhost
