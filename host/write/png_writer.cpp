// The pictures of a notebook's graph sections as PNG files, one each in a
// directory, named by its number.
#include "host/write/graph_files_writer.h"
#include "host/write/png_output.h"
#include "host/write/writers.h"

namespace qpwhost {

std::unique_ptr<Writer> MakePngFilesWriter(OutputFolder *folder, double scale) {
  return MakeGraphFilesWriter(
      folder, PngFileName,
      [scale](const Drawing &drawing, const SvgOptions &options, std::string *png,
              std::string *error) { return RenderPng(drawing, options, scale, png, error); });
}

bool PngFilesBuilt() {
  return true;
}

}  // namespace qpwhost
