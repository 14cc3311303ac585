// The graphs of the bundled sample: a sheet of quarterly figures and one
// graph of each renderer family drawn from it (bar, stacked bar, line with
// markers, area, pie), each with titles and a legend.
#pragma once

#include <cstdint>

#include "builder/notebook_builder.h"

// The sheet the graphs read, as sheet number `index`.
qpwb::Sheet SalesSheet(uint8_t index);

// The graph definitions over the sheet `index` (written among the global
// records, before the first sheet).
void AddSampleGraphs(uint8_t index, qpwb::NotebookBuilder *nb);
