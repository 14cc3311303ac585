/*
 * Turns each graph section into one picture file of the output folder. A render function makes the
 * whole picture in memory, and an OutputFile then takes the bytes and commits them. The first
 * failure is kept and stops the work on later graphs. The SVG form is this writer with a render
 * function that calls WriteSvg.
 */
#include "host/write/graph_files_writer.h"

#include <sstream>
#include <utility>

#include "host/output/output_file.h"
#include "host/show/shown_name.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class GraphFilesWriter : public Writer {
 public:
  GraphFilesWriter(OutputFolder *folder, std::string (*fileName)(size_t), RenderPicture render)
      : folder_(folder), fileName_(fileName), render_(std::move(render)) {}

  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    // This also protects the first cause: the assignment from Commit below would otherwise replace
    // it with a later graph's result.
    if (!failure_.empty()) {
      return;
    }
    OutputFile file(folder_, fileName_(g.number));
    const SvgOptions options = GraphSvgOptions(g);
    notDrawn_ += GraphNotDrawn(g) ? 1u : 0u;
    std::string bytes;
    std::string error;
    // Rendering ends before the first byte goes to the file, so a failed picture returns with
    // nothing written and no Commit.
    if (!render_(drawing, options, &bytes, &error)) {
      failure_ = ShownName(file.path()) + ": " + error;
      return;
    }
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    failure_ = file.Commit();
  }

  std::string Failure() const override { return failure_; }

  std::string Notice() const override { return notDrawn_ == 0 ? "" : NotDrawnNotice(notDrawn_); }

 private:
  OutputFolder *folder_;
  std::string (*fileName_)(size_t);
  RenderPicture render_;
  std::string failure_;
  size_t notDrawn_ = 0;
};

}  // namespace

std::unique_ptr<Writer> MakeGraphFilesWriter(OutputFolder *folder, std::string (*fileName)(size_t),
                                             RenderPicture render) {
  return std::make_unique<GraphFilesWriter>(folder, fileName, std::move(render));
}

std::unique_ptr<Writer> MakeSvgFilesWriter(OutputFolder *folder) {
  return MakeGraphFilesWriter(
      folder, SvgFileName,
      [](const Drawing &drawing, const SvgOptions &options, std::string *svg, std::string *) {
        // The SVG is collected in a string stream to fit RenderPicture, and this function always
        // reports success, leaving the cause unset.
        std::ostringstream out;
        WriteSvg(drawing, options, out);
        *svg = out.str();
        return true;
      });
}

}  // namespace qpwhost
