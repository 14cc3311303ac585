/*
 * Turns a drawing into PNG bytes: WriteSvg makes SVG text, librsvg parses and draws it on a white
 * cairo image, and cairo encodes that image into the caller's string. RenderPng is the entry point
 * and wraps Render so that messages printed by the libraries are gathered meanwhile. Library calls
 * go through the table from LoadPngLibraries, so Render fetches it before anything else.
 */
#include "host/write/png_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/write/library_messages.h"
#include "host/write/png_libraries.h"
#include "host/write/svg_style.h"

namespace qpwhost {

namespace {

// Cairo hands over the encoded file in pieces, and each is added to the end of the string behind
// closure.
cairo_status_t AppendPng(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PngSize PngSizeOf(const Drawing &drawing, double scale) {
  const DrawingFrame &frame = drawing.frame;
  // At least one unit a side, so an empty or reversed frame cannot bring a zero or negative area
  // into the division below.
  const double width = std::max(frame.right - frame.left, 1) / static_cast<double>(kUnitsPerPixel);
  const double height = std::max(frame.bottom - frame.top, 1) / static_cast<double>(kUnitsPerPixel);
  // The root gives the scale at which the area just reaches the limit. A nominal 8192 by 8192
  // picture asked for at 1 has four times the 16777216 pixels allowed, so it is drawn at 0.5, as
  // 4096 by 4096.
  scale = std::min(scale, std::sqrt(kMaxPngPixels / (width * height)));
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

namespace {

bool Render(const Drawing &drawing, const SvgOptions &options, double scale, std::string *png,
            std::string *error);

}  // namespace

// What GLib prints for librsvg stays off the terminal: a failure is said
// once, by the caller.
bool RenderPng(const Drawing &drawing, const SvgOptions &options, double scale, std::string *png,
               std::string *error) {
  LibraryMessages messages;
  GatherLibraryMessages(&messages);
  const bool ok = Render(drawing, options, scale, png, error);
  // Must come before the text is used, since ending the gathering is what fills messages.text.
  EndLibraryMessages(&messages);
  // A cause already in *error wins; the gathered text is the fallback.
  if (!ok && error->empty()) {
    *error = LibraryMessageCause(messages.text);
  }
  return ok;
}

namespace {

bool Render(const Drawing &drawing, const SvgOptions &options, double scale, std::string *png,
            std::string *error) {
  const PngLibraries *lib = LoadPngLibraries(error);
  if (lib == nullptr) {
    return false;
  }
  std::ostringstream svg;
  WriteSvg(drawing, options, svg);
  const std::string text = svg.str();
  GError *gerror = nullptr;
  RsvgHandle *handle =
      lib->handleNewFromData(reinterpret_cast<const guint8 *>(text.data()), text.size(), &gerror);
  if (handle == nullptr) {
    *error = std::string("the picture cannot be read: ") +
             (gerror != nullptr ? gerror->message : "unknown error");
    lib->clearError(&gerror);
    return false;
  }
  const PngSize size = PngSizeOf(drawing, scale);
  cairo_surface_t *surface = lib->imageSurfaceCreate(CAIRO_FORMAT_ARGB32, size.width, size.height);
  cairo_t *cr = lib->create(surface);
  // A new ARGB32 image is fully transparent, so white has to be painted before the picture is
  // drawn over it.
  lib->setSourceRgb(cr, 1, 1, 1);
  lib->paint(cr);
  // The viewport is the whole image in pixels, which is how the chosen scale reaches librsvg.
  const RsvgRectangle viewport{0, 0, static_cast<double>(size.width),
                               static_cast<double>(size.height)};
  const bool drawn = lib->renderDocument(handle, cr, &viewport, &gerror) != FALSE;
  // The context and handle are finished with whether or not drawing worked; the surface stays
  // until it has been encoded.
  lib->destroy(cr);
  lib->objectUnref(handle);
  // AppendPng only adds, so bytes left from an earlier picture would end up in front of this one.
  png->clear();
  bool ok = false;
  if (!drawn) {
    *error = std::string("the picture cannot be drawn: ") +
             (gerror != nullptr ? gerror->message : "unknown error");
  } else if (lib->surfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the picture cannot be drawn: ") +
             lib->statusToString(lib->surfaceStatus(surface));
  } else if (cairo_status_t status = lib->writeToPngStream(surface, AppendPng, png);
             status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the picture cannot be encoded: ") + lib->statusToString(status);
  } else {
    ok = true;
  }
  // Frees the error after its message has been copied, and does nothing when there is none.
  lib->clearError(&gerror);
  lib->surfaceDestroy(surface);
  return ok;
}

}  // namespace

// Two digits are a minimum: 7 gives graph-07.png and 123 gives graph-123.png.
std::string PngFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "graph-%02zu.png", number);
  return name;
}

}  // namespace qpwhost
