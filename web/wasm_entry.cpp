// The functions the page's worker calls: a notebook's bytes are copied into
// the module once, then read as qpwview reads a file (the same check, the
// same library, the same writers) into the page's events or a download.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/file/memory_file.h"
#include "host/qpwhost.h"
#include "page_events.h"
#include "page_writer.h"
#include "qpwfilter.h"

using namespace qpwhost;
using namespace qpwweb;

// A notebook handed to the module: its bytes and its file name.
struct WebNotebook {
  std::vector<uint8_t> bytes;
  std::string name;
};

namespace {

// Reads the notebook into the writers that `make` gives for the file, which
// end their notebook; a file that cannot be shown is sent as its one line.
template <typename MakeWriters>
void Read(const WebNotebook &notebook, MakeWriters make) {
  const Source source = Source::Bytes(notebook.bytes, notebook.name);
  ReadOptions options;
  options.info.title = notebook.name;
  const ReadResult checked = CheckSource(source, options);
  if (checked.status != ReadStatus::kComplete) {
    Send(Event::kRefused, checked.message);
    return;
  }
  MemoryFile file = MakeMemoryFile(notebook.bytes.data(), notebook.bytes.size());
  const std::vector<Writer *> writers = make(&file);
  const ReadResult r =
      ReadChecked(FilterApiFromGetRtns(&PxGetRtns),
                  Source::Bytes(notebook.bytes, notebook.name, &file), options, checked, writers);
  if (!r.outcome.opened) {
    Send(Event::kRefused, r.message);
  }
}

}  // namespace

extern "C" {

// A notebook of `size` bytes named `name`; the worker fills its bytes.
EMSCRIPTEN_KEEPALIVE WebNotebook *qpw_notebook_new(size_t size, const char *name) {
  return new WebNotebook{std::vector<uint8_t>(size), name};
}

EMSCRIPTEN_KEEPALIVE uint8_t *qpw_notebook_bytes(WebNotebook *notebook) {
  return notebook->bytes.data();
}

EMSCRIPTEN_KEEPALIVE void qpw_notebook_delete(WebNotebook *notebook) {
  delete notebook;
}

// The notebook as the page shows it: its sections' events, then kEnd.
EMSCRIPTEN_KEEPALIVE void qpw_view(const WebNotebook *notebook) {
  std::unique_ptr<Writer> page;
  Read(*notebook, [&page](const MemoryFile *) {
    page = MakePageWriter();
    return std::vector<Writer *>{page.get()};
  });
}

// The notebook as qpwview --format json writes it, in kChunk events.
EMSCRIPTEN_KEEPALIVE void qpw_json(const WebNotebook *notebook) {
  ChunkBuffer chunks;
  std::ostream out(&chunks);
  std::unique_ptr<Writer> json = MakeJsonWriter(out);
  Read(*notebook, [&json](const MemoryFile *) { return std::vector<Writer *>{json.get()}; });
  out.flush();
}

// The sheet at section index `section` (from 0) as qpwview --format csv
// --sheet N writes it, in kChunk events.
EMSCRIPTEN_KEEPALIVE void qpw_csv(const WebNotebook *notebook, uint32_t section) {
  ChunkBuffer chunks;
  std::ostream out(&chunks);
  std::unique_ptr<Writer> csv = MakeCsvWriter(out);
  std::vector<bool> picked(section + size_t{1});
  picked[section] = true;
  SectionSelection selection(picked, {csv.get()});
  Read(*notebook, [&selection](const MemoryFile *) { return std::vector<Writer *>{&selection}; });
  out.flush();
}

}  // extern "C"
