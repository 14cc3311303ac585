// The pictures of a notebook's graph sections as files of a directory, one
// each, named by its number: the SVG and the PNG writers are this writer
// with their own picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/model/writer.h"
#include "host/write/svg_output.h"

namespace qpwhost {

// The bytes of a graph's picture in *bytes; false with the cause in *error.
using RenderPicture = std::function<bool(const Drawing &drawing, const SvgOptions &options,
                                         std::string *bytes, std::string *error)>;

// Writes DIR/fileName(N) for graph section number N (from 1), made by
// `render` with the graph's label as the picture's title.
std::unique_ptr<Writer> MakeGraphFilesWriter(std::string dir, std::string (*fileName)(size_t),
                                             RenderPicture render);

}  // namespace qpwhost
