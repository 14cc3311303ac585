// qpwfilter._core: the host library's readings as Python objects. Every
// reading runs without the interpreter's lock (on the main thread, beside a
// look for Ctrl-C); the lock is taken again only to turn what was read into
// Python objects.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/show/code_page.h"
#include "python/src/cell_stream.h"
#include "python/src/frame_arrays.h"
#include "python/src/frame_writer.h"
#include "python/src/graph_description.h"
#include "python/src/many_reads.h"
#include "python/src/notebook_file.h"
#include "python/src/notebook_listing.h"
#include "python/src/read_file.h"
#include "python/src/unlocked.h"

namespace py = pybind11;

namespace qpwpy {
namespace {

using HeldFile = std::shared_ptr<NotebookFile>;

ReadSetup Setup(const std::string &codePage, uint16_t firstColumn, uint16_t lastColumn) {
  ReadSetup setup;
  setup.codePage = codePage;
  setup.firstColumn = firstColumn;
  setup.lastColumn = lastColumn;
  return setup;
}

// (failure, message): the message as bytes, since it holds the file's name
// as the system gave it (Python decodes it as it decodes file names).
py::tuple FailureOf(const FileRead &r) {
  return py::make_tuple(static_cast<int>(r.status), py::bytes(r.message));
}

// Runs `read` (a reading given its control) without the interpreter's lock,
// a signal's exception (Ctrl-C) stopping it and raised once it has ended.
template <typename Read>
void ReadUnlocked(Read read) {
  ReadControl control;
  RunUnlocked(
      [&](const Look &look) {
        control.look = &look;
        read(&control);
      },
      &control.stop);
}

// ---------------------------------------------------------------------------
// Holding a file: (file or None, (failure, errno, message)).

py::tuple Opened(std::unique_ptr<NotebookFile> file, const FileProblem &problem) {
  py::object held = py::none();
  if (problem.status == qpwhost::ReadStatus::kComplete) {
    held = py::cast(HeldFile(file.release(), [](NotebookFile *f) {
      CloseNotebookFile(f);
      delete f;
    }));
  }
  return py::make_tuple(held, py::make_tuple(static_cast<int>(problem.status), problem.error,
                                             py::bytes(problem.message)));
}

py::tuple OpenPath(const py::bytes &path) {
  const std::string name = path;
  auto file = std::make_unique<NotebookFile>();
  FileProblem problem;
  RunUnlocked([&] { problem = OpenNotebookPath(name, file.get()); });
  return Opened(std::move(file), problem);
}

py::tuple OpenBytes(const py::buffer &data, const std::string &name) {
  const py::buffer_info info = data.request();
  if (info.ndim != 1 || info.itemsize != 1 || info.strides[0] != 1) {
    throw py::value_error("io: a notebook's bytes are one contiguous run of bytes");
  }
  auto file = std::make_unique<NotebookFile>();
  FileProblem problem;
  RunUnlocked([&] {
    problem = OpenNotebookBytes(static_cast<const uint8_t *>(info.ptr),
                                static_cast<size_t>(info.size), name, file.get());
  });
  return Opened(std::move(file), problem);
}

// ---------------------------------------------------------------------------
// Opening: the listing of the sections.

struct OpenedNotebook {
  NotebookListing listing;
  FileRead result;
};

std::shared_ptr<OpenedNotebook> ListNotebook(const HeldFile &file, const std::string &codePage,
                                             uint16_t firstColumn, uint16_t lastColumn) {
  auto opened = std::make_shared<OpenedNotebook>();
  ReadUnlocked([&](ReadControl *control) {
    Guarded(*file, &opened->result, [&] {
      ListingWriter writer(&opened->listing);
      opened->result =
          ReadNotebookFile(*file, Setup(codePage, firstColumn, lastColumn), {&writer}, control);
    });
  });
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
// Frames.

template <typename T>
std::vector<T> ListOf(const py::dict &d, const char *key) {
  return d.contains(key) ? d[key].cast<std::vector<T>>() : std::vector<T>();
}

// The frame options Python gives as a dict (qpwfilter._frame_options).
FrameOptions OptionsOf(const py::dict &d) {
  FrameOptions o;
  o.shown = d["shown"].cast<bool>();
  o.columns = ListOf<uint32_t>(d, "columns");
  if (!d["header"].is_none()) {
    o.header = true;
    o.headerRow = d["header"].cast<uint32_t>();
  }
  o.firstRow = d["first_row"].cast<uint32_t>();
  o.skipped = ListOf<uint32_t>(d, "skipped");
  if (!d["max_rows"].is_none()) {
    o.maxRows = d["max_rows"].cast<uint64_t>();
  }
  o.keys = ListOf<std::string>(d, "keys");
  o.indices = ListOf<uint32_t>(d, "indices");
  return o;
}

// The frame tuples of a reading's layouts. The memory they keep after is
// freed by their owner: a single reading's with the interpreter's lock held
// (letting it go to free it would cost a thread of a pool more, waiting to
// have it back), read_notebooks' by the threads that read them.
py::list FrameTuples(std::vector<FrameLayout> *layouts) {
  py::list out;
  for (FrameLayout &layout : *layouts) {
    out.append(FrameTuple(&layout));
  }
  return out;
}

// None, or (failure, errno, message) of an opening that failed.
py::object ProblemOf(const FileProblem &problem) {
  if (problem.status == qpwhost::ReadStatus::kComplete) {
    return py::none();
  }
  return py::make_tuple(static_cast<int>(problem.status), problem.error,
                        py::bytes(problem.message));
}

// (failure, undefined bytes, [frame tuples]) of the sheets the options pick.
py::tuple ReadFrames(const HeldFile &file, const std::string &codePage, uint16_t firstColumn,
                     uint16_t lastColumn, const py::dict &options) {
  const FrameOptions o = OptionsOf(options);
  LaidOutRead read;
  ReadUnlocked([&](ReadControl *control) {
    ReadLaidOut(*file, Setup(codePage, firstColumn, lastColumn), o, control, &read);
  });
  py::list frames = FrameTuples(&read.layouts);
  return py::make_tuple(FailureOf(read.result), read.result.outcome.undefinedBytes, frames);
}

// (opening's problem or None, failure, undefined bytes, [frame tuples]) of
// the notebook at `path`, opened, read and closed in one go.
py::tuple ReadPathFrames(const py::bytes &path, const std::string &codePage, uint16_t firstColumn,
                         uint16_t lastColumn, const py::dict &options) {
  const std::string name = path;
  const FrameOptions o = OptionsOf(options);
  LaidOutRead read;
  ReadUnlocked([&](ReadControl *control) {
    ReadPathLaidOut(name, Setup(codePage, firstColumn, lastColumn), o, control, &read);
  });
  py::list frames = FrameTuples(&read.layouts);
  return py::make_tuple(ProblemOf(read.problem), FailureOf(read.result),
                        read.result.outcome.undefinedBytes, frames);
}

// A sheet's frames of a number of rows at a time (chunksize).
class PyFrameChunks {
 public:
  PyFrameChunks(HeldFile file, const std::string &codePage, uint16_t firstColumn,
                uint16_t lastColumn, const py::dict &options, uint64_t rows) {
    FrameOptions o = OptionsOf(options);
    o.chunkRows = rows;
    ReadSetup setup = Setup(codePage, firstColumn, lastColumn);
    stream_ = std::make_unique<Stream>(
        [file = std::move(file), setup = std::move(setup), o = std::move(o)](Stream *stream) {
          FileRead result;
          Guarded(*file, &result, [&] {
            FrameWriter writer(o, &stream->control, nullptr,
                               [stream](SheetFrame &&f) { return stream->Push(std::move(f)); });
            result = ReadNotebookFile(*file, setup, {&writer}, &stream->control);
          });
          return result;
        },
        1);
  }
  ~PyFrameChunks() { Close(); }

  // The next frame tuple, or None at the end.
  py::object Next() {
    if (!stream_) {
      return py::none();
    }
    std::optional<FrameLayout> layout;
    RunUnlocked(
        [&](const Look &look) {
          if (std::optional<SheetFrame> frame = stream_->Next(look)) {
            layout = LayOutFrame(std::move(*frame));
          }
        },
        &stream_->control.stop);
    if (!layout) {
      return py::none();
    }
    return FrameTuple(&*layout);
  }

  py::tuple Failure() const {
    return py::make_tuple(FailureOf(stream_->Result()), stream_->Result().outcome.undefinedBytes);
  }

  void Close() {
    RunUnlocked([this] { stream_.reset(); });
  }

 private:
  using Stream = ReadStream<SheetFrame>;
  std::unique_ptr<Stream> stream_;
};

// Notebooks read on threads of their own (read_notebooks): next() gives a
// list of (index, opening's problem or None, failure, undefined bytes,
// [frame tuples]), of every notebook finished since the last call, or None
// at the end.
class PyManyReads {
 public:
  PyManyReads(const std::vector<py::bytes> &paths, const std::string &codePage,
              uint16_t firstColumn, uint16_t lastColumn, const py::dict &options, size_t threads) {
    std::vector<std::string> names(paths.begin(), paths.end());
    reads_ = std::make_unique<ManyReads>(std::move(names), Setup(codePage, firstColumn, lastColumn),
                                         OptionsOf(options), threads);
  }
  ~PyManyReads() { Close(); }

  py::object Next() {
    if (!reads_) {
      return py::none();
    }
    std::vector<ManyRead> reads;
    std::atomic<bool> interrupted{false};
    RunUnlocked(
        [&](const Look &look) {
          reads = reads_->Next([&] {
            look();
            if (interrupted) {
              reads_->Stop();
            }
          });
        },
        &interrupted);
    if (reads.empty()) {
      return py::none();
    }
    py::list out;
    for (ManyRead &many : reads) {
      LaidOutRead &read = many.read;
      out.append(py::make_tuple(many.index, ProblemOf(read.problem), FailureOf(read.result),
                                read.result.outcome.undefinedBytes, FrameTuples(&read.layouts)));
    }
    reads_->Recycle(std::move(reads));
    return std::move(out);
  }

  void Close() {
    RunUnlocked([this] { reads_.reset(); });
  }

 private:
  std::unique_ptr<ManyReads> reads_;
};

// ---------------------------------------------------------------------------
// Streaming a sheet's cells.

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

class PyCellStream {
 public:
  PyCellStream(HeldFile file, const std::string &codePage, uint16_t firstColumn,
               uint16_t lastColumn, size_t section, py::object cellType)
      : cellType_(std::move(cellType)),
        stream_(
            StartCellStream(std::move(file), Setup(codePage, firstColumn, lastColumn), section)) {}
  ~PyCellStream() { Close(); }

  // The next chunk as a list of Cell, or None at the end.
  py::object NextChunk() {
    if (!stream_) {
      return py::none();
    }
    std::optional<std::vector<CellValue>> chunk;
    RunUnlocked([&](const Look &look) { chunk = stream_->Next(look); }, &stream_->control.stop);
    if (!chunk) {
      return py::none();
    }
    py::list cells(chunk->size());
    for (size_t i = 0; i < chunk->size(); ++i) {
      const CellValue &c = (*chunk)[i];
      // tuple.__new__(Cell, values), as the named tuple's _make: no Python
      // code runs, so the lock is not given up between two cells.
      py::tuple values = py::make_tuple(
          c.row + 1, c.column + 1, qpwhost::CellAddress(c.column, c.row), KindText(c.kind),
          qpwhost::CellTypeName(c.type), RawValue(c), c.shown, OrNone(c.iso));
      PyObject *cell = PyTuple_Type.tp_new(reinterpret_cast<PyTypeObject *>(cellType_.ptr()),
                                           py::make_tuple(values).ptr(), nullptr);
      if (cell == nullptr) {
        throw py::error_already_set();
      }
      cells[i] = py::reinterpret_steal<py::object>(cell);
    }
    return std::move(cells);
  }

  py::tuple Failure() const { return FailureOf(stream_->Result()); }

  // Stops the reading and joins its thread.
  void Close() {
    RunUnlocked([this] { stream_.reset(); });
  }

 private:
  py::object cellType_;
  std::unique_ptr<CellStream> stream_;
};

}  // namespace
}  // namespace qpwpy

PYBIND11_MODULE(_core, m) {
  using namespace qpwpy;
  // Every one-time setting up is done here, with the lock held, so that no
  // thread waits for another's under the lock later.
  InitFrameArrays();
  InitUnlocked();
  m.doc() = "The notebook reader behind qpwfilter (use the qpwfilter package).";
  m.attr("__version__") = QPW_VERSION;
  m.attr("CHUNK_CELLS") = kChunkCells;

  py::class_<NotebookFile, HeldFile>(m, "NotebookFile")
      .def_property_readonly("name", [](const NotebookFile &f) { return py::bytes(f.name); });
  m.def("open_path", &OpenPath, py::arg("path"));
  m.def("open_bytes", &OpenBytes, py::arg("data"), py::arg("name"));

  py::class_<OpenedNotebook, std::shared_ptr<OpenedNotebook>>(m, "OpenedNotebook")
      .def("failure", [](const OpenedNotebook &o) { return FailureOf(o.result); })
      .def("undefined_bytes",
           [](const OpenedNotebook &o) { return o.result.outcome.undefinedBytes; })
      .def("sections", &Sections)
      .def("sheet", &SheetTuple)
      .def("graph", &GraphTuple)
      .def("graph_description",
           [](const OpenedNotebook &o, size_t index) {
             return GraphDescriptionDict(o.listing.graphs.at(index), o.listing);
           })
      .def("graph_svg",
           [](const OpenedNotebook &o, size_t index) {
             const GraphListing &g = o.listing.graphs.at(index);
             std::string svg;
             RunUnlocked([&] { svg = GraphSvg(g); });
             return svg;
           })
      .def("graph_png", [](const OpenedNotebook &o, size_t index, double scale) {
#ifdef QPW_HAVE_PNG
        const GraphListing &g = o.listing.graphs.at(index);
        std::string png;
        std::string error;
        bool drawn = false;
        RunUnlocked([&] { drawn = GraphPng(g, scale, &png, &error); });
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
  m.def("list_notebook", &ListNotebook, py::arg("file"), py::arg("code_page"),
        py::arg("first_column"), py::arg("last_column"));
  m.def("read_path_frames", &ReadPathFrames, py::arg("path"), py::arg("code_page"),
        py::arg("first_column"), py::arg("last_column"), py::arg("options"));
  m.def("read_frames", &ReadFrames, py::arg("file"), py::arg("code_page"), py::arg("first_column"),
        py::arg("last_column"), py::arg("options"));

  py::class_<PyFrameChunks>(m, "FrameChunks")
      .def(
          py::init<HeldFile, const std::string &, uint16_t, uint16_t, const py::dict &, uint64_t>())
      .def("next", &PyFrameChunks::Next)
      .def("failure", &PyFrameChunks::Failure)
      .def("close", &PyFrameChunks::Close);

  py::class_<PyManyReads>(m, "ManyReads")
      .def(py::init<const std::vector<py::bytes> &, const std::string &, uint16_t, uint16_t,
                    const py::dict &, size_t>())
      .def("next", &PyManyReads::Next)
      .def("close", &PyManyReads::Close);

  py::class_<PyCellStream>(m, "CellStream")
      .def(py::init<HeldFile, const std::string &, uint16_t, uint16_t, size_t, py::object>())
      .def("next_chunk", &PyCellStream::NextChunk)
      .def("failure", &PyCellStream::Failure)
      .def("close", &PyCellStream::Close);
}
