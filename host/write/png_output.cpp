#include "host/write/png_output.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/write/svg_style.h"

namespace qpwhost {

namespace {

cairo_status_t AppendPng(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PngSize PngSizeOf(const Drawing &drawing, double scale) {
  const DrawingFrame &frame = drawing.frame;
  const double width = std::max(frame.right - frame.left, 1) / static_cast<double>(kUnitsPerPixel);
  const double height = std::max(frame.bottom - frame.top, 1) / static_cast<double>(kUnitsPerPixel);
  scale = std::min(scale, std::sqrt(kMaxPngPixels / (width * height)));
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

bool RenderPng(const Drawing &drawing, const SvgOptions &options, double scale, std::string *png,
               std::string *error) {
  std::ostringstream svg;
  WriteSvg(drawing, options, svg);
  const std::string text = svg.str();
  GError *gerror = nullptr;
  RsvgHandle *handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(text.data()),
                                                 text.size(), &gerror);
  if (handle == nullptr) {
    *error = std::string("the picture cannot be read: ") +
             (gerror != nullptr ? gerror->message : "unknown error");
    g_clear_error(&gerror);
    return false;
  }
  const PngSize size = PngSizeOf(drawing, scale);
  cairo_surface_t *surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  cairo_t *cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size.width),
                               static_cast<double>(size.height)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror) != FALSE;
  cairo_destroy(cr);
  g_object_unref(handle);
  png->clear();
  bool ok = false;
  if (!drawn) {
    *error = std::string("the picture cannot be drawn: ") +
             (gerror != nullptr ? gerror->message : "unknown error");
  } else if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the picture cannot be drawn: ") +
             cairo_status_to_string(cairo_surface_status(surface));
  } else if (cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendPng, png);
             status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the picture cannot be encoded: ") + cairo_status_to_string(status);
  } else {
    ok = true;
  }
  g_clear_error(&gerror);
  cairo_surface_destroy(surface);
  return ok;
}

std::string PngFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "graph-%02zu.png", number);
  return name;
}

}  // namespace qpwhost
