// A graph section's picture as PNG: its SVG picture (svg_output) rendered by
// librsvg onto a cairo image, white where the picture leaves it transparent.
#pragma once

#include <string>

#include "host/model/drawing.h"
#include "host/write/svg_output.h"

namespace qpwhost {

// Scales --png-scale accepts, and the default: twice the nominal size.
constexpr double kMinPngScale = 0.25;
constexpr double kMaxPngScale = 8;
constexpr double kDefaultPngScale = 2;

// A picture holds at most this many pixels: a larger one is drawn at the
// largest scale below the one asked for that fits.
constexpr double kMaxPngPixels = 16.0 * 1024 * 1024;

struct PngSize {
  int width = 0;
  int height = 0;
};

// The pixel size of the drawing's picture at `scale` times its nominal size
// (the SVG picture's width and height), within kMaxPngPixels.
PngSize PngSizeOf(const Drawing &drawing, double scale);

// The PNG file of the picture in *png; false with the cause in *error.
bool RenderPng(const Drawing &drawing, const SvgOptions &options, double scale, std::string *png,
               std::string *error);

// The file name of graph section number n (from 1) in a PNG directory:
// "graph-01.png".
std::string PngFileName(size_t number);

}  // namespace qpwhost
