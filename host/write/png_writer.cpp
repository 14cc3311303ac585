// The pictures of a notebook's graph sections as PNG files, one each in a
// directory, named by its number.
#include <fstream>

#include "host/write/output_dir.h"
#include "host/write/png_output.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class PngFilesWriter : public Writer {
 public:
  PngFilesWriter(std::string dir, double scale) : dir_(std::move(dir)), scale_(scale) {}

  void BeginNotebook(const NotebookInfo &) override { failure_ = MakeOutputDirectory(dir_); }

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    if (!failure_.empty()) {
      return;
    }
    const std::string path = dir_ + "/" + PngFileName(g.number);
    SvgOptions options;
    options.title = SectionLabel(g);
    std::string png;
    std::string error;
    if (!RenderPng(drawing, options, scale_, &png, &error)) {
      failure_ = path + ": " + error;
      return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    file.close();
    if (!file) {
      failure_ = path + ": cannot be written";
    }
  }

  std::string Failure() const override { return failure_; }

 private:
  std::string dir_;
  double scale_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Writer> MakePngFilesWriter(const std::string &dir, double scale) {
  return std::make_unique<PngFilesWriter>(dir, scale);
}

}  // namespace qpwhost
