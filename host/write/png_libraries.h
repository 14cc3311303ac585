// librsvg and cairo, loaded the first time a picture is drawn: most runs
// draw none, and loading them (with the dozens of libraries they need) costs
// more at start-up than reading a large notebook.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace qpwhost {

// The routines the PNG pictures use, by the declarations of the libraries'
// own headers.
struct PngLibraries {
  decltype(&rsvg_handle_new_from_data) handleNewFromData;
  decltype(&rsvg_handle_render_document) renderDocument;
  decltype(&g_object_unref) objectUnref;
  decltype(&g_clear_error) clearError;
  decltype(&cairo_image_surface_create) imageSurfaceCreate;
  decltype(&cairo_create) create;
  decltype(&cairo_set_source_rgb) setSourceRgb;
  decltype(&cairo_paint) paint;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_surface_status) surfaceStatus;
  decltype(&cairo_status_to_string) statusToString;
  decltype(&cairo_surface_write_to_png_stream) writeToPngStream;
  decltype(&cairo_surface_destroy) surfaceDestroy;
};

// The routines, loaded once for the whole process (on any thread; they stay
// loaded), or nullptr with the cause in *error when a library or a routine
// cannot be found.
const PngLibraries *LoadPngLibraries(std::string *error);

}  // namespace qpwhost
