/*
 * Turns the description of one graph into a Python dict of plain values, lists and nested dicts.
 * Enums become words, colours and cell ranges become text, and each series is tied to a sheet of
 * the listing where one matches. It creates Python objects throughout, so the interpreter's lock
 * must be held.
 */
#include "python/src/graph_description.h"

#include "host/write/graph_json.h"

namespace py = pybind11;

namespace qpwpy {

namespace {

const char *LegendName(qpwhost::LegendPlace place) {
  switch (place) {
    case qpwhost::LegendPlace::kBelow:
      return "below";
    case qpwhost::LegendPlace::kRight:
      return "right";
    case qpwhost::LegendPlace::kNone:
      // Leaves the switch so that kNone and any value outside the enum share the return below.
      break;
  }
  return "none";
}

// The index among the listing's sheets of the notebook's sheet `index`.
py::object SheetOf(uint32_t index, const NotebookListing &listing) {
  // Positions in the listing can differ from those in the notebook: if the listed sheets have
  // notebookIndex 0 and 2, index 2 gives 1 and index 1 gives None.
  for (size_t i = 0; i < listing.sheets.size(); ++i) {
    if (listing.sheets[i].notebookIndex == static_cast<int32_t>(index)) {
      return py::int_(i);
    }
  }
  return py::none();
}

}  // namespace

py::dict GraphDescriptionDict(const GraphListing &graph, const NotebookListing &listing) {
  const qpwhost::GraphDescription &d = graph.description;
  py::dict out;
  out["known"] = d.known;
  out["type_code"] = d.typeCode;
  out["family"] = qpwhost::GraphFamilyName(d.family);
  out["three_d"] = d.threeD;
  out["title"] = d.title;
  out["subtitle"] = d.subtitle;
  out["x_title"] = d.xTitle;
  out["y_title"] = d.yTitle;
  out["legend"] = LegendName(d.legend);
  py::dict axis;
  axis["scale"] = d.axis.manual ? "manual" : "automatic";
  axis["min"] = d.axis.minimum;
  axis["max"] = d.axis.maximum;
  axis["step"] = d.axis.step;
  out["value_axis"] = axis;
  py::list categories;
  for (const std::string &c : d.categories) {
    categories.append(c);
  }
  out["categories"] = categories;
  py::list slices;
  for (const uint32_t colour : d.sliceColours) {
    slices.append(qpwhost::ColourHex(colour));
  }
  out["slice_colours"] = slices;
  py::list series;
  for (const qpwhost::GraphSeries &s : d.series) {
    py::dict one;
    one["name"] = s.name;
    one["sheet"] = SheetOf(s.range.sheet, listing);
    // The notebook's own index, kept beside "sheet" because that one is None when the listing
    // lacks the sheet.
    one["sheet_index"] = s.range.sheet;
    one["range"] = qpwhost::RangeAddress(s.range);
    one["first_row"] = s.range.firstRow;
    one["first_column"] = s.range.firstColumn;
    one["last_row"] = s.range.lastRow;
    one["last_column"] = s.range.lastColumn;
    one["colour"] = qpwhost::ColourHex(s.colour);
    series.append(one);
  }
  out["series"] = series;
  return out;
}

}  // namespace qpwpy
