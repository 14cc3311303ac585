/*
 * Turns a PNG held in memory into RGB pixels. The chunks are walked once to take the size and
 * gather the compressed data, which is then inflated, unfiltered in place and copied out without
 * any alpha. The header must be known before inflating, since its size and channel count fix the
 * exact length expected. On failure the image's width and height may already have been set.
 */
#include "png_image.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace browsertest {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxSide = 16384;

uint32_t Be32(const uint8_t *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool Fail(std::string *error, const std::string &cause) {
  *error = cause;
  return false;
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c, with ties
// going to a, then b. For a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6,
// and the result is 20.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) {
    return static_cast<uint8_t>(a);
  }
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the filter of each row in place; rows are 1 + stride bytes.
bool Unfilter(std::vector<uint8_t> *data, size_t stride, size_t rows, size_t bpp) {
  // The row above the first one counts as zeros.
  std::vector<uint8_t> previous(stride, 0);
  for (size_t y = 0; y < rows; ++y) {
    uint8_t *row = data->data() + y * (stride + 1);
    const uint8_t type = row[0];
    uint8_t *cur = row + 1;
    for (size_t i = 0; i < stride; ++i) {
      // Going left to right in place, cur[i - bpp] is already restored, as the filters require;
      // the first pixel has no left neighbour and uses 0.
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = previous[i];
      const int c = i >= bpp ? previous[i - bpp] : 0;
      int add = 0;
      switch (type) {
        case 0:
          break;
        case 1:
          add = a;
          break;
        case 2:
          add = b;
          break;
        case 3:
          add = (a + b) / 2;
          break;
        case 4:
          add = Paeth(a, b, c);
          break;
        default:
          return false;
      }
      // The sum wraps modulo 256: 250 + 10 gives 4.
      cur[i] = static_cast<uint8_t>(cur[i] + add);
    }
    std::memcpy(previous.data(), cur, stride);
  }
  return true;
}

}  // namespace

bool DecodePng(const std::vector<uint8_t> &bytes, PngImage *image, std::string *error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return Fail(error, "not a PNG file");
  }
  std::vector<uint8_t> compressed;
  size_t channels = 0;
  // A chunk is 12 bytes (length, type and checksum, 4 each) around its body. This condition also
  // keeps the subtraction in the length check from going below zero.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = Be32(&bytes[at]);
    if (length > bytes.size() - at - 12) {
      return Fail(error, "a chunk runs past the end of the file");
    }
    const uint8_t *type = &bytes[at + 4];
    const uint8_t *body = &bytes[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      image->width = Be32(body);
      image->height = Be32(body + 4);
      const uint8_t depth = body[8], colour = body[9], interlace = body[12];
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0 || image->width == 0 ||
          image->height == 0 || image->width > kMaxSide || image->height > kMaxSide) {
        return Fail(error, "an image form other than 8-bit RGB or RGBA, not interlaced");
      }
      channels = colour == 2 ? 3 : 4;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The compressed stream may be split over several IDAT chunks, so the pieces are joined
      // before inflating.
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + size_t{length};
  }
  if (channels == 0) {
    return Fail(error, "no image header");
  }
  const size_t stride = image->width * channels;
  // One filter byte precedes each row: 3 x 2 RGB pixels have a stride of 9 and take (9 + 1) * 2 =
  // 20 bytes.
  std::vector<uint8_t> raw((stride + 1) * image->height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // Data too long for the buffer makes uncompress fail; data too short shows in rawSize.
  if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) !=
          Z_OK ||
      rawSize != raw.size()) {
    return Fail(error, "the image data does not inflate to its rows");
  }
  if (!Unfilter(&raw, stride, image->height, channels)) {
    return Fail(error, "a row with an unknown filter");
  }
  image->pixels.resize(size_t{image->width} * image->height);
  for (size_t y = 0; y < image->height; ++y) {
    const uint8_t *row = raw.data() + y * (stride + 1) + 1;
    for (size_t x = 0; x < image->width; ++x) {
      image->pixels[y * image->width + x] = {row[x * channels], row[x * channels + 1],
                                             row[x * channels + 2]};
    }
  }
  return true;
}

}  // namespace browsertest
