// The pictures of a notebook's graph sections as files of a folder, one
// each, named by its number: the SVG and the PNG writers are this writer
// with their own picture. The files are written whole into a folder that
// replaces the earlier one at the end of the run (output_folder.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/model/writer.h"
#include "host/output/output_folder.h"
#include "host/write/svg_output.h"

namespace qpwhost {

// The bytes of a graph's picture in *bytes; false with the cause in *error.
using RenderPicture = std::function<bool(const Drawing &drawing, const SvgOptions &options,
                                         std::string *bytes, std::string *error)>;

// Writes fileName(N) in the folder for graph section number N (from 1),
// made by `render` with the graph's label as the picture's title.
std::unique_ptr<Writer> MakeGraphFilesWriter(OutputFolder *folder, std::string (*fileName)(size_t),
                                             RenderPicture render);

}  // namespace qpwhost
