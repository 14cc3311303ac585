// A graph's description (type, titles, series and their cells, categories,
// value axis) as the Python objects qpwfilter.Graph is made from.
#pragma once

#include <pybind11/pybind11.h>

#include "python/src/notebook_listing.h"

namespace qpwpy {

// A dict of the description of `graph`; a series' "sheet" is the index among
// the listing's sheets of the sheet its cells are on, or None where the
// reading did not deliver that sheet. Rows and columns are 0-based.
pybind11::dict GraphDescriptionDict(const GraphListing &graph, const NotebookListing &listing);

}  // namespace qpwpy
