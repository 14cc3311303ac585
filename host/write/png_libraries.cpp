/*
 * Opens the drawing libraries at run time and fills a table of function pointers from them by
 * name. Load goes through every library and routine even after a failure; Open and Find share one
 * error string and write to it while it is empty, so the first cause is the one reported.
 * LoadPngLibraries hands out the table if that string stayed empty, which means no entry in it is
 * null.
 */
#include "host/write/png_libraries.h"

#include <dlfcn.h>

namespace qpwhost {

namespace {

// The libraries by the names of their interfaces, as the system's loader
// finds them.
constexpr const char *kRsvgLibrary = "librsvg-2.so.2";
constexpr const char *kCairoLibrary = "libcairo.so.2";
constexpr const char *kGObjectLibrary = "libgobject-2.0.so.0";
constexpr const char *kGLibLibrary = "libglib-2.0.so.0";

struct Loaded {
  PngLibraries routines{};
  std::string error;  // "" when every routine was found
};

// A null library skips dlsym, because glibc reads a null handle as RTLD_DEFAULT and would search
// what the process has already loaded. Fn comes from the field passed in, so the cast follows the
// header's declaration.
template <typename Fn>
bool Find(void *library, const char *name, Fn *fn, std::string *error) {
  *fn = library != nullptr ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
  if (*fn == nullptr && error->empty()) {
    *error = std::string("the PNG pictures' routine ") + name + " cannot be found";
  }
  return *fn != nullptr;
}

void *Open(const char *name, std::string *error) {
  // RTLD_NOW resolves undefined symbols here, so a broken library fails at this point and not in
  // the middle of a drawing. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error->empty()) {
    const char *cause = dlerror();
    *error = std::string("the PNG pictures need ") + name + ": " +
             (cause != nullptr ? cause : "it cannot be loaded");
  }
  return library;
}

Loaded Load() {
  Loaded l;
  std::string *e = &l.error;
  PngLibraries &r = l.routines;
  void *rsvg = Open(kRsvgLibrary, e);
  void *cairo = Open(kCairoLibrary, e);
  void *gobject = Open(kGObjectLibrary, e);
  void *glib = Open(kGLibLibrary, e);
  // Nothing checks that a name and its field belong together: a mismatched pair would still
  // compile and would call the wrong routine.
  Find(rsvg, "rsvg_handle_new_from_data", &r.handleNewFromData, e);
  Find(rsvg, "rsvg_handle_render_document", &r.renderDocument, e);
  Find(gobject, "g_object_unref", &r.objectUnref, e);
  Find(glib, "g_clear_error", &r.clearError, e);
  Find(cairo, "cairo_image_surface_create", &r.imageSurfaceCreate, e);
  Find(cairo, "cairo_create", &r.create, e);
  Find(cairo, "cairo_set_source_rgb", &r.setSourceRgb, e);
  Find(cairo, "cairo_paint", &r.paint, e);
  Find(cairo, "cairo_destroy", &r.destroy, e);
  Find(cairo, "cairo_surface_status", &r.surfaceStatus, e);
  Find(cairo, "cairo_status_to_string", &r.statusToString, e);
  Find(cairo, "cairo_surface_write_to_png_stream", &r.writeToPngStream, e);
  Find(cairo, "cairo_surface_destroy", &r.surfaceDestroy, e);
  return l;
}

}  // namespace

const PngLibraries *LoadPngLibraries(std::string *error) {
  // Loaded on first use; the libraries stay loaded for the process.
  static const Loaded loaded = Load();
  // A failed load is kept as well, so later calls give the same cause without trying again.
  if (!loaded.error.empty()) {
    *error = loaded.error;
    return nullptr;
  }
  return &loaded.routines;
}

}  // namespace qpwhost
