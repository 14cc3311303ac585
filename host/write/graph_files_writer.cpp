#include "host/write/graph_files_writer.h"

#include <fstream>
#include <utility>

#include "host/write/output_dir.h"

namespace qpwhost {

namespace {

class GraphFilesWriter : public Writer {
 public:
  GraphFilesWriter(std::string dir, std::string (*fileName)(size_t), RenderPicture render)
      : dir_(std::move(dir)), fileName_(fileName), render_(std::move(render)) {}

  void BeginNotebook(const NotebookInfo &) override { failure_ = MakeOutputDirectory(dir_); }

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    if (!failure_.empty()) {
      return;
    }
    const std::string path = dir_ + "/" + fileName_(g.number);
    const SvgOptions options = GraphSvgOptions(g);
    notDrawn_ += GraphNotDrawn(g) ? 1u : 0u;
    std::string bytes;
    std::string error;
    if (!render_(drawing, options, &bytes, &error)) {
      failure_ = path + ": " + error;
      return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      failure_ = path + ": cannot be written";
    }
  }

  std::string Failure() const override { return failure_; }

  std::string Notice() const override { return notDrawn_ == 0 ? "" : NotDrawnNotice(notDrawn_); }

 private:
  std::string dir_;
  std::string (*fileName_)(size_t);
  RenderPicture render_;
  std::string failure_;
  size_t notDrawn_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeGraphFilesWriter(std::string dir, std::string (*fileName)(size_t),
                                             RenderPicture render) {
  return std::make_unique<GraphFilesWriter>(std::move(dir), fileName, std::move(render));
}

}  // namespace qpwhost
