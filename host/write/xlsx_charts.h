// Native charts of the xlsx form: each graph as a libxlsxwriter chart of the
// nearest kind, whose series refer to the cells of the written worksheets, so
// that the chart follows its data; with the graph's titles, axis titles,
// legend, colours and, where the notebook fixes it, its value scale.
#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <map>
#include <string>

#include "host/model/graph_description.h"

namespace qpwhost {

// The charts of one workbook: where the sheets went, and what the charts
// could not show as the notebook does.
struct XlsxChartBook {
  std::map<uint32_t, std::string> worksheets;  // by the notebook's sheet index
  size_t nearest = 0;     // charts of another kind than their graph (3-D, several pies)
  size_t noData = 0;      // graphs with no series on a written worksheet: no chart
  size_t seriesLeft = 0;  // series whose sheet was not written, left out of their chart
};

// Where the chart goes on its worksheet, in pixels from the top left corner.
struct ChartPlace {
  int32_t x = 0;
  int32_t width = 480;
  int32_t height = 288;
};

// Adds the chart of `graph` to `sheet`. The category labels, which the
// notebook gives as texts, go in a hidden column of `sheet` for the chart to
// refer to. LXW_NO_ERROR also where the graph gets no chart (counted in
// *book).
lxw_error InsertGraphChart(const GraphDescription &graph, const ChartPlace &place,
                           lxw_workbook *workbook, lxw_worksheet *sheet, XlsxChartBook *book);

// One line on what the charts show only approximately or not at all; "" when
// nothing.
std::string ChartsNotice(const XlsxChartBook &book);

}  // namespace qpwhost
