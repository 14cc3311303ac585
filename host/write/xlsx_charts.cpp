#include "host/write/xlsx_charts.h"

#include <vector>

#include "host/model/cells.h"

namespace qpwhost {

namespace {

// The hidden column of a graph's worksheet that holds its category labels,
// well to the right of the picture and the chart.
constexpr lxw_col_t kCategoryColumn = 52;

// The size libxlsxwriter gives a chart at scale 1, in pixels.
constexpr double kChartWidth = 480;
constexpr double kChartHeight = 288;

uint8_t ChartType(GraphFamily family) {
  switch (family) {
    case GraphFamily::kBar:
      return LXW_CHART_COLUMN;
    case GraphFamily::kStackedBar:
      return LXW_CHART_COLUMN_STACKED;
    case GraphFamily::kLineWithMarkers:
    case GraphFamily::kMarkers:
      return LXW_CHART_LINE;
    case GraphFamily::kArea:
      return LXW_CHART_AREA_STACKED;
    case GraphFamily::kPie:
      return LXW_CHART_PIE;
    case GraphFamily::kSeveralPies:
      // A ring per series: one chart shows them all, as one graph does.
      return LXW_CHART_DOUGHNUT;
    case GraphFamily::kNone:
      break;
  }
  return LXW_CHART_NONE;
}

bool IsPieFamily(GraphFamily family) {
  return family == GraphFamily::kPie || family == GraphFamily::kSeveralPies;
}

// A sheet's name quoted for a reference, a quote inside doubled; always
// quoted, so that no name reads as a cell ('AB12') or a function.
std::string QuotedSheet(const std::string &sheet) {
  std::string quoted = "'";
  for (const char c : sheet) {
    quoted += c == '\'' ? "''" : std::string(1, c);
  }
  return quoted + "'";
}

// The reference of one column or row of cells on `sheet`, absolute.
std::string Reference(const std::string &sheet, uint32_t firstRow, uint32_t firstColumn,
                      uint32_t lastRow, uint32_t lastColumn) {
  auto cell = [](uint32_t column, uint32_t row) {
    return "$" + ColumnName(column) + "$" + std::to_string(row + 1);
  };
  std::string ref = QuotedSheet(sheet) + "!" + cell(firstColumn, firstRow);
  return firstRow == lastRow && firstColumn == lastColumn ? ref
                                                          : ref + ":" + cell(lastColumn, lastRow);
}

// The values of a series: its range as one reference, or, for a block of
// several rows and columns, its columns one after the other, in the order the
// graph takes its points.
std::string ValuesFormula(const std::string &sheet, const SheetRange &r) {
  if (r.firstRow == r.lastRow || r.firstColumn == r.lastColumn) {
    return "=" + Reference(sheet, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn);
  }
  std::string formula = "=(";
  for (uint32_t column = r.firstColumn; column <= r.lastColumn; ++column) {
    formula += (column == r.firstColumn ? "" : ",") +
               Reference(sheet, r.firstRow, column, r.lastRow, column);
  }
  return formula + ")";
}

// Writes the category label texts in the hidden column; false when the graph
// has none (the chart then numbers its categories).
bool WriteCategories(const GraphDescription &graph, lxw_worksheet *sheet, lxw_error *error) {
  bool any = false;
  for (const std::string &label : graph.categories) {
    any = any || !label.empty();
  }
  if (!any) {
    return false;
  }
  lxw_row_col_options hidden{};
  hidden.hidden = LXW_TRUE;
  *error = worksheet_set_column_opt(sheet, kCategoryColumn, kCategoryColumn, LXW_DEF_COL_WIDTH,
                                    nullptr, &hidden);
  for (size_t k = 0; k < graph.categories.size() && *error == LXW_NO_ERROR; ++k) {
    if (!graph.categories[k].empty()) {
      *error = worksheet_write_string(sheet, static_cast<lxw_row_t>(k), kCategoryColumn,
                                      graph.categories[k].c_str(), nullptr);
    }
  }
  return true;
}

// A marker of its own for each series, as the notebook's line graphs give.
constexpr uint8_t kMarkers[] = {LXW_CHART_MARKER_SQUARE,   LXW_CHART_MARKER_DIAMOND,
                                LXW_CHART_MARKER_TRIANGLE, LXW_CHART_MARKER_CIRCLE,
                                LXW_CHART_MARKER_X,        LXW_CHART_MARKER_STAR,
                                LXW_CHART_MARKER_PLUS,     LXW_CHART_MARKER_LONG_DASH};

// The chart patterns nearest the Windows hatch styles 0-5.
constexpr uint8_t kHatchPatterns[] = {LXW_CHART_PATTERN_LIGHT_HORIZONTAL,
                                      LXW_CHART_PATTERN_LIGHT_VERTICAL,
                                      LXW_CHART_PATTERN_LIGHT_DOWNWARD_DIAGONAL,
                                      LXW_CHART_PATTERN_LIGHT_UPWARD_DIAGONAL,
                                      LXW_CHART_PATTERN_SMALL_GRID,
                                      LXW_CHART_PATTERN_OUTLINED_DIAMOND};

void ColourSeries(GraphFamily family, size_t index, const GraphSeries &s,
                  lxw_chart_series *series) {
  const uint32_t colour = s.colour;
  const uint8_t marker = kMarkers[index % (sizeof kMarkers / sizeof kMarkers[0])];
  lxw_chart_fill fill{};
  fill.color = colour;
  lxw_chart_line line{};
  line.color = colour;
  switch (family) {
    case GraphFamily::kLineWithMarkers:
      chart_series_set_line(series, &line);
      chart_series_set_marker_type(series, marker);
      chart_series_set_marker_fill(series, &fill);
      chart_series_set_marker_line(series, &line);
      break;
    case GraphFamily::kMarkers: {
      lxw_chart_line none{};
      none.none = LXW_TRUE;
      chart_series_set_line(series, &none);
      chart_series_set_marker_type(series, marker);
      chart_series_set_marker_fill(series, &fill);
      chart_series_set_marker_line(series, &line);
      break;
    }
    default:
      if (s.hatch >= 0) {
        lxw_chart_pattern pattern{};
        pattern.type = kHatchPatterns[s.hatch % 6];
        pattern.fg_color = colour;
        pattern.bg_color = 0xFFFFFF;
        chart_series_set_pattern(series, &pattern);
      } else {
        chart_series_set_fill(series, &fill);
      }
      break;
  }
}

// Each slice in the colour it has in the notebook's pie.
lxw_error ColourSlices(const GraphDescription &graph, lxw_chart_series *series) {
  std::vector<lxw_chart_fill> fills(graph.sliceColours.size());
  std::vector<lxw_chart_point> points(fills.size());
  std::vector<lxw_chart_point *> list;
  for (size_t k = 0; k < fills.size(); ++k) {
    fills[k].color = graph.sliceColours[k];
    points[k].fill = &fills[k];
    list.push_back(&points[k]);
  }
  if (list.empty()) {
    return LXW_NO_ERROR;
  }
  list.push_back(nullptr);
  return chart_series_set_points(series, list.data());
}

void LabelSlices(PieLabels labels, lxw_chart_series *series) {
  if (labels == PieLabels::kNone) {
    return;
  }
  chart_series_set_labels(series);
  chart_series_set_labels_options(series, LXW_FALSE, LXW_TRUE, labels == PieLabels::kValues);
  if (labels == PieLabels::kPercentages) {
    chart_series_set_labels_percentage(series);
  }
}

void SetTitles(const GraphDescription &graph, lxw_chart *chart) {
  const std::string title = graph.title.empty() || graph.subtitle.empty()
                                ? graph.title + graph.subtitle
                                : graph.title + " - " + graph.subtitle;
  if (title.empty()) {
    chart_title_off(chart);
  } else {
    chart_title_set_name(chart, title.c_str());
  }
  if (IsPieFamily(graph.family)) {
    return;
  }
  if (!graph.xTitle.empty()) {
    chart_axis_set_name(chart->x_axis, graph.xTitle.c_str());
  }
  if (!graph.yTitle.empty()) {
    chart_axis_set_name(chart->y_axis, graph.yTitle.c_str());
  }
  if (graph.axis.manual) {
    // libxlsxwriter leaves an area chart's value axis unmarked as one, and
    // would refuse its bounds with a warning on stderr.
    chart->y_axis->is_value = LXW_TRUE;
    chart_axis_set_min(chart->y_axis, graph.axis.minimum);
    chart_axis_set_max(chart->y_axis, graph.axis.maximum);
    if (graph.axis.step > 0) {
      chart_axis_set_major_unit(chart->y_axis, graph.axis.step);
    }
  }
}

uint8_t LegendPosition(LegendPlace place) {
  switch (place) {
    case LegendPlace::kBelow:
      return LXW_CHART_LEGEND_BOTTOM;
    case LegendPlace::kRight:
      return LXW_CHART_LEGEND_RIGHT;
    case LegendPlace::kNone:
      break;
  }
  return LXW_CHART_LEGEND_NONE;
}

std::string Counted(size_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

lxw_error InsertGraphChart(const GraphDescription &graph, const ChartPlace &place,
                           lxw_workbook *workbook, lxw_worksheet *sheet, XlsxChartBook *book) {
  const uint8_t type = ChartType(graph.family);
  if (type == LXW_CHART_NONE) {
    return LXW_NO_ERROR;
  }
  // A single pie shows its first series only.
  const size_t shown =
      graph.family == GraphFamily::kPie && !graph.series.empty() ? 1 : graph.series.size();
  std::vector<const GraphSeries *> placed;
  for (size_t i = 0; i < shown; ++i) {
    if (book->worksheets.count(graph.series[i].range.sheet) != 0) {
      placed.push_back(&graph.series[i]);
    }
  }
  if (placed.empty()) {
    ++book->noData;
    return LXW_NO_ERROR;
  }
  book->seriesLeft += shown - placed.size();
  lxw_error error = LXW_NO_ERROR;
  const bool categories = WriteCategories(graph, sheet, &error);
  if (error != LXW_NO_ERROR) {
    return error;
  }
  lxw_chart *chart = workbook_add_chart(workbook, type);
  if (chart == nullptr) {
    return LXW_ERROR_MEMORY_MALLOC_FAILED;
  }
  for (size_t index = 0; index < placed.size(); ++index) {
    const GraphSeries *s = placed[index];
    const std::string values = ValuesFormula(book->worksheets[s->range.sheet], s->range);
    lxw_chart_series *series = chart_add_series(chart, nullptr, values.c_str());
    if (series == nullptr) {
      return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    if (categories) {
      chart_series_set_categories(series, sheet->name, 0, kCategoryColumn,
                                  static_cast<lxw_row_t>(graph.categories.size() - 1),
                                  kCategoryColumn);
      // The categories are texts. A worksheet written in constant memory
      // keeps no cells for libxlsxwriter to look at, which would then refer
      // to them as numbers.
      series->categories->has_string_cache = LXW_TRUE;
    }
    if (!s->name.empty()) {
      chart_series_set_name(series, s->name.c_str());
    }
    if (IsPieFamily(graph.family)) {
      error = ColourSlices(graph, series);
      LabelSlices(graph.pieLabels, series);
    } else {
      ColourSeries(graph.family, index, *s, series);
    }
    if (error != LXW_NO_ERROR) {
      return error;
    }
  }
  SetTitles(graph, chart);
  chart_legend_set_position(chart, LegendPosition(graph.legend));
  if (categories) {
    chart_show_hidden_data(chart);
  }
  book->nearest += graph.threeD || graph.family == GraphFamily::kSeveralPies ? 1 : 0;
  lxw_chart_options options{};
  options.x_offset = place.x;
  options.x_scale = place.width / kChartWidth;
  options.y_scale = place.height / kChartHeight;
  return worksheet_insert_chart_opt(sheet, 0, 0, chart, &options);
}

std::string ChartsNotice(const XlsxChartBook &book) {
  std::string notice;
  auto add = [&notice](const std::string &part) { notice += (notice.empty() ? "" : "; ") + part; };
  if (book.nearest != 0) {
    add(Counted(book.nearest, "graph has", "graphs have") +
        " no chart of their own kind in the workbook (3-D, several pies) and the nearest chart");
  }
  if (book.noData != 0) {
    add(Counted(book.noData, "graph has", "graphs have") +
        " no chart: their data is on no sheet of the workbook");
  }
  if (book.seriesLeft != 0) {
    add(Counted(book.seriesLeft, "series is", "series are") +
        " left out of the charts: their sheet is not in the workbook");
  }
  return notice;
}

}  // namespace qpwhost
