// _qpwbuilder: the notebook builder for the module's tests, so that each test
// builds its small fixture itself.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"

namespace py = pybind11;

namespace {

py::bytes Bytes(const qpwb::ByteVector &bytes) {
  return py::bytes(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// A cell from (kind, column, row, value, style): kind "int", "float",
// "label", "formula" or "blank"; column and row from 0.
qpwb::Cell MakeCell(const py::tuple &t) {
  const std::string kind = t[0].cast<std::string>();
  const auto col = t[1].cast<uint8_t>();
  const auto row = t[2].cast<uint16_t>();
  const auto style = t.size() > 4 ? t[4].cast<uint16_t>() : uint16_t{0};
  if (kind == "int") {
    return qpwb::Int(col, row, t[3].cast<int16_t>(), style);
  }
  if (kind == "float") {
    return qpwb::Float(col, row, t[3].cast<double>(), style);
  }
  if (kind == "formula") {
    return qpwb::Formula(col, row, t[3].cast<double>(), style);
  }
  if (kind == "label") {
    const std::string text = t[3].cast<py::bytes>();
    return qpwb::Label(col, row, text, '\'', style);
  }
  if (kind == "blank") {
    return qpwb::Blank(col, row, style);
  }
  throw py::value_error("unknown cell kind " + kind);
}

// sheets: [(name, [cell, ...])]; styles: [(format, alignment, font)].
py::bytes Notebook(const std::vector<py::tuple> &sheets,
                   const std::vector<std::tuple<uint8_t, uint8_t, uint8_t>> &styles,
                   uint16_t version) {
  qpwb::NotebookBuilder nb;
  nb.Header(version);
  for (const auto &[format, alignment, font] : styles) {
    nb.Style(format, alignment, font);
  }
  uint8_t index = 0;
  for (const py::tuple &t : sheets) {
    qpwb::Sheet sheet;
    sheet.index = index++;
    sheet.name = t[0].cast<std::string>();
    for (const py::handle cell : t[1].cast<py::list>()) {
      sheet.cells.push_back(MakeCell(cell.cast<py::tuple>()));
    }
    nb.AddSheet(sheet);
  }
  nb.Trailer().Eof();
  return Bytes(nb.Bytes());
}

py::bytes RandomNotebook(uint32_t seed, int maxSheets, int maxColumns, int maxRows, int graphs) {
  qpwb::RandomOptions options;
  options.maxSheets = maxSheets;
  options.maxColumns = maxColumns;
  options.maxRows = maxRows;
  options.graphs = graphs;
  return Bytes(qpwb::MakeRandomNotebook(seed, options).bytes);
}

// One sheet "Grid" of rows x columns floats: the value of (column c, row r)
// is r * columns + c.
py::bytes GridNotebook(uint32_t rows, uint32_t columns) {
  qpwb::Sheet sheet;
  sheet.name = "Grid";
  sheet.cells.reserve(size_t{rows} * columns);
  for (uint32_t c = 0; c < columns; ++c) {
    for (uint32_t r = 0; r < rows; ++r) {
      sheet.cells.push_back(qpwb::Float(static_cast<uint8_t>(c), static_cast<uint16_t>(r),
                                        static_cast<double>(r) * columns + c));
    }
  }
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).AddSheet(sheet).Trailer().Eof();
  return Bytes(nb.Bytes());
}

}  // namespace

PYBIND11_MODULE(_qpwbuilder, m) {
  m.def("notebook", &Notebook, py::arg("sheets"), py::arg("styles") = py::list(),
        py::arg("version") = qpwb::kVersionQpw);
  m.def("random_notebook", &RandomNotebook, py::arg("seed"), py::arg("max_sheets") = 4,
        py::arg("max_columns") = 12, py::arg("max_rows") = 40, py::arg("graphs") = 0);
  m.def("grid_notebook", &GridNotebook, py::arg("rows"), py::arg("columns"));
}
