// qpwfilter._core: the host library's readings as Python objects. Every
// reading runs without the interpreter's lock; the lock is taken again only
// to turn what was read into Python objects.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "host/show/code_page.h"
#include "python/src/cell_stream.h"
#include "python/src/frame_arrays.h"
#include "python/src/frame_blocks.h"
#include "python/src/frame_writer.h"
#include "python/src/notebook_listing.h"
#include "python/src/read_file.h"

namespace py = pybind11;

namespace qpwpy {
namespace {

ReadSetup Setup(const std::string &path, const std::string &codePage, uint16_t firstColumn,
                uint16_t lastColumn) {
  ReadSetup setup;
  setup.path = path;
  setup.codePage = codePage;
  setup.firstColumn = firstColumn;
  setup.lastColumn = lastColumn;
  return setup;
}

py::tuple FailureOf(const FileRead &r) {
  return py::make_tuple(static_cast<int>(r.status), r.message);
}

// ---------------------------------------------------------------------------
// Opening: the listing of the sections.

struct OpenedNotebook {
  NotebookListing listing;
  FileRead result;
};

std::shared_ptr<OpenedNotebook> ListNotebook(const std::string &path, const std::string &codePage,
                                             uint16_t firstColumn, uint16_t lastColumn) {
  auto opened = std::make_shared<OpenedNotebook>();
  py::gil_scoped_release unlocked;
  ListingWriter writer(&opened->listing);
  opened->result = ReadNotebookFile(Setup(path, codePage, firstColumn, lastColumn), {&writer});
  return opened;
}

py::list Sections(const OpenedNotebook &o) {
  py::list sections;
  for (const SectionListing &s : o.listing.sections) {
    sections.append(py::make_tuple(s.graph ? "graph" : "sheet", s.index));
  }
  return sections;
}

py::tuple SheetTuple(const OpenedNotebook &o, size_t index) {
  const SheetListing &s = o.listing.sheets.at(index);
  py::list columns;
  for (const qpwhost::DocColumn &c : s.columns) {
    columns.append(py::make_tuple(c.name, c.width));
  }
  std::string used = UsedRange(s);
  return py::make_tuple(s.section, s.number, s.name, columns,
                        used.empty() ? py::object(py::none()) : py::object(py::str(used)), s.cells);
}

py::tuple GraphTuple(const OpenedNotebook &o, size_t index) {
  const GraphListing &g = o.listing.graphs.at(index);
  return py::make_tuple(g.section, g.number, g.name);
}

// ---------------------------------------------------------------------------
// Values as Python objects.

py::object RawValue(const CellValue &c) {
  if (c.kind == qpwhost::CellKind::kText) {
    return py::str(c.text);
  }
  if (c.kind == qpwhost::CellKind::kInteger) {
    return py::int_(static_cast<int64_t>(c.number));
  }
  return py::float_(c.number);
}

const char *KindText(qpwhost::CellKind kind) {
  return kind == qpwhost::CellKind::kText      ? "text"
         : kind == qpwhost::CellKind::kInteger ? "integer"
                                               : "float";
}

py::object OrNone(const std::string &text) {
  return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

// Reads the sheets that `wanted` picks into frames:
// (failure, [(section, number, name, first row, end row, column names, [(values, places)])]).
// The reading and the layout of the frames in blocks run without the lock;
// with it held, the blocks only become arrays.
py::tuple ReadFrames(const ReadSetup &setup, FrameOptions options) {
  std::vector<FrameLayout> layouts;
  FileRead result;
  {
    py::gil_scoped_release unlocked;
    const bool shown = options.shown;
    std::vector<SheetFrame> frames;
    FrameWriter writer(std::move(options), &frames);
    result = ReadNotebookFile(setup, {&writer});
    for (const SheetFrame &frame : frames) {
      layouts.push_back(LayOutFrame(frame, shown));
    }
  }
  py::list out;
  for (FrameLayout &f : layouts) {
    out.append(py::make_tuple(f.section, f.number, f.name, f.firstRow, f.endRow,
                              NameArray(f.columnNames),
                              BlockArrays(std::move(f.blocks), f.endRow - f.firstRow)));
  }
  return py::make_tuple(FailureOf(result), out);
}

// The frame of the sheet of one section (Sheet.to_pandas).
py::tuple SheetFrameOf(const std::string &path, const std::string &codePage, uint16_t firstColumn,
                       uint16_t lastColumn, size_t section, bool shown, uint32_t header) {
  FrameOptions options;
  options.shown = shown;
  options.header = header;
  options.wanted = [section](const qpwhost::SheetInfo &s) { return s.section == section; };
  return ReadFrames(Setup(path, codePage, firstColumn, lastColumn), std::move(options));
}

// The frames of every sheet, or of the sheet of that name or index (from 0)
// among the sheets (read_notebook).
py::tuple NotebookFrames(const std::string &path, const std::string &codePage, uint16_t firstColumn,
                         uint16_t lastColumn, py::object sheet, bool shown, uint32_t header) {
  FrameOptions options;
  options.shown = shown;
  options.header = header;
  if (py::isinstance<py::str>(sheet)) {
    std::string name = sheet.cast<std::string>();
    options.wanted = [name](const qpwhost::SheetInfo &s) { return s.name == name; };
  } else if (!sheet.is_none()) {
    uint32_t number = sheet.cast<uint32_t>() + 1;
    options.wanted = [number](const qpwhost::SheetInfo &s) { return s.number == number; };
  }
  return ReadFrames(Setup(path, codePage, firstColumn, lastColumn), std::move(options));
}

// ---------------------------------------------------------------------------
// Streaming a sheet's cells.

class PyCellStream {
 public:
  PyCellStream(const std::string &path, const std::string &codePage, uint16_t firstColumn,
               uint16_t lastColumn, size_t section, py::object cellType)
      : cellType_(std::move(cellType)) {
    py::gil_scoped_release unlocked;
    stream_ = std::make_unique<CellStream>(Setup(path, codePage, firstColumn, lastColumn), section);
  }
  ~PyCellStream() {
    py::gil_scoped_release unlocked;
    stream_.reset();
  }

  // The next chunk as a list of Cell, or None at the end.
  py::object NextChunk() {
    std::vector<CellValue> chunk;
    {
      py::gil_scoped_release unlocked;
      chunk = stream_->Next();
    }
    if (chunk.empty()) {
      return py::none();
    }
    py::list cells(chunk.size());
    for (size_t i = 0; i < chunk.size(); ++i) {
      const CellValue &c = chunk[i];
      cells[i] = cellType_(c.row + 1, c.column + 1, qpwhost::CellAddress(c.column, c.row),
                           KindText(c.kind), qpwhost::CellTypeName(c.type), RawValue(c), c.shown,
                           OrNone(c.iso));
    }
    return std::move(cells);
  }

  py::tuple Failure() const { return FailureOf(stream_->Result()); }

 private:
  py::object cellType_;
  std::unique_ptr<CellStream> stream_;
};

}  // namespace
}  // namespace qpwpy

PYBIND11_MODULE(_core, m) {
  using namespace qpwpy;
  m.doc() = "The notebook reader behind qpwfilter (use the qpwfilter package).";
  m.attr("CHUNK_CELLS") = kChunkCells;

  py::class_<OpenedNotebook, std::shared_ptr<OpenedNotebook>>(m, "OpenedNotebook")
      .def("failure", [](const OpenedNotebook &o) { return FailureOf(o.result); })
      .def("undefined_bytes",
           [](const OpenedNotebook &o) { return o.result.outcome.undefinedBytes; })
      .def("sections", &Sections)
      .def("sheet", &SheetTuple)
      .def("graph", &GraphTuple)
      .def("graph_svg",
           [](const OpenedNotebook &o, size_t index) {
             const GraphListing &g = o.listing.graphs.at(index);
             std::string svg;
             {
               py::gil_scoped_release unlocked;
               svg = GraphSvg(g);
             }
             return svg;
           })
      .def("graph_png", [](const OpenedNotebook &o, size_t index, double scale) {
#ifdef QPW_HAVE_PNG
        const GraphListing &g = o.listing.graphs.at(index);
        std::string png;
        std::string error;
        bool drawn = false;
        {
          py::gil_scoped_release unlocked;
          drawn = GraphPng(g, scale, &png, &error);
        }
        if (!drawn) {
          throw std::runtime_error(error);
        }
        return py::bytes(png);
#else
        (void)o;
        (void)index;
        (void)scale;
        throw std::runtime_error("png() is not available: this build has no librsvg and cairo");
#endif
      });
  m.def("code_page_known", &qpwhost::CodePageKnown, py::arg("name"));
  m.def("list_notebook", &ListNotebook, py::arg("path"), py::arg("code_page"),
        py::arg("first_column"), py::arg("last_column"));
  m.def("sheet_frame", &SheetFrameOf, py::arg("path"), py::arg("code_page"),
        py::arg("first_column"), py::arg("last_column"), py::arg("section"), py::arg("shown"),
        py::arg("header"));
  m.def("notebook_frames", &NotebookFrames, py::arg("path"), py::arg("code_page"),
        py::arg("first_column"), py::arg("last_column"), py::arg("sheet"), py::arg("shown"),
        py::arg("header"));

  py::class_<PyCellStream>(m, "CellStream")
      .def(py::init<const std::string &, const std::string &, uint16_t, uint16_t, size_t,
                    py::object>())
      .def("next_chunk", &PyCellStream::NextChunk)
      .def("failure", &PyCellStream::Failure);
}
