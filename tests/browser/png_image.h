// The pixels of a PNG file as a browser's screenshot writes it: 8 bits per
// channel, RGB or RGBA, not interlaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace browsertest {

struct Pixel {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<Pixel> pixels;  // row by row from the top

  const Pixel &At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// Decodes `bytes`; false, with the cause in *error, for anything else.
bool DecodePng(const std::vector<uint8_t> &bytes, PngImage *image, std::string *error);

}  // namespace browsertest
