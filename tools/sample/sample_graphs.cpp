/*
 * Supplies a small table of quarterly sales as a sheet, and the graphs that read it. SalesGraph
 * and SalesSheet do not call each other: they agree through the shared column constants, the
 * region names and the rule that region i stands in row i + 1, so a change of layout has to be
 * made in both. AddSampleGraphs calls SalesGraph once for each graph, varying the type and the
 * titles.
 */
#include "sample_graphs.h"

#include <string>
#include <vector>

#include "builder/graph_settings.h"

namespace {

// Graph type codes of the renderer families.
constexpr uint16_t kBar = 1;
constexpr uint16_t kPie = 2;
constexpr uint16_t kArea = 3;
constexpr uint16_t kLineWithMarkers = 5;
constexpr uint16_t kStackedBar = 6;

constexpr uint16_t kSolidFill = 1;  // stored fill pattern 0 or 1: solid
constexpr uint16_t kHatch = 7;      // hatch 7 mod 6: vertical lines

const char *const kRegions[] = {"North", "South", "West"};
const char *const kQuarters[] = {"Q1 2024", "Q2 2024", "Q3 2024", "Q4 2024"};
// One row for each of kRegions and one column for each of kQuarters, in the same order.
const double kSales[3][4] = {{120, 135, 150, 170}, {90, 80, 110, 125}, {60, 75, 70, 95}};
// Colour values, red in the low byte: steel blue, orange, green and plum (the
// pie's fourth slice takes the colour of series 3).
const uint32_t kColours[] = {0xB48246, 0x1E8CE6, 0x50A050, 0x8C5A9E};

// Row 0: the quarters; rows 1-3: a region and its four figures.
constexpr uint8_t kFirstValueCol = 1;
// Four quarters starting in column 1 end in column 4.
constexpr uint8_t kLastValueCol = 4;

qpwb::Graph SalesGraph(uint8_t sheet, const std::string &name, uint16_t type,
                       const std::string &subtitle) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = type;
  s.mainTitle.text = name;
  s.mainTitle.fontSize = 24;
  s.subTitle.text = subtitle;
  s.subTitle.fontSize = 14;
  s.xTitle.text = type == kPie ? "" : "Quarter";
  s.xTitle.fontSize = 12;
  s.yTitle.text = type == kPie ? "" : "Sales (k$)";
  s.yTitle.fontSize = 12;
  s.legendFontSize = 10;
  s.categoryFontSize = 12;
  s.markerSwitch = 1;
  s.markerFontSize = 8;
  for (size_t i = 0; i < 4; ++i) {
    s.series[i].fillColour = kColours[i];
    s.series[i].edgeColour = kColours[i];
    s.series[i].fillPattern = kSolidFill;
    s.series[i].markerStyle = static_cast<uint16_t>(2 * i);  // square, triangles, circle
  }
  if (type == kBar) {
    s.series[2].fillPattern = kHatch;
  }
  if (type == kArea) {
    // A fixed value axis: 0 to 400 in steps of 100, whatever the figures.
    s.autoScale = 0;
    // The highest quarter sums to 170 + 125 + 95 = 390, so 400 leaves room even for the three
    // figures stacked.
    s.scaleMax = 400;
    s.scaleStep = 100;
  }
  qpwb::Graph g;
  g.name = name;
  g.categories = qpwb::Range{kFirstValueCol, 0, kLastValueCol, 0, sheet, sheet};
  // The pie takes one series, North in row 1, with its four quarters as the slices.
  const size_t seriesCount = type == kPie ? 1 : 3;
  for (size_t i = 0; i < seriesCount; ++i) {
    const auto row = static_cast<uint16_t>(i + 1);
    g.series.push_back({qpwb::Range{kFirstValueCol, row, kLastValueCol, row, sheet, sheet},
                        type == kPie ? "" : kRegions[i]});
  }
  // The stored settings are made from s at this point, so every change to s has to come before it.
  g.settings = qpwb::SettingsDataBody(s);
  return g;
}

}  // namespace

qpwb::Sheet SalesSheet(uint8_t index) {
  qpwb::Sheet s;
  s.index = index;
  s.name = "Sales";
  s.cells.push_back(qpwb::Label(0, 0, "Region"));
  for (uint8_t q = 0; q < 4; ++q) {
    // The " prefix right-aligns the quarter names.
    s.cells.push_back(qpwb::Label(static_cast<uint8_t>(kFirstValueCol + q), 0, kQuarters[q], '"'));
  }
  for (uint16_t r = 0; r < 3; ++r) {
    const auto row = static_cast<uint16_t>(r + 1);
    s.cells.push_back(qpwb::Label(0, row, kRegions[r]));
    for (uint8_t q = 0; q < 4; ++q) {
      s.cells.push_back(qpwb::Float(static_cast<uint8_t>(kFirstValueCol + q), row, kSales[r][q]));
    }
  }
  return s;
}

// index must be the number given to SalesSheet, since the graph ranges name their sheet by number
// and nothing here checks what that sheet holds.
void AddSampleGraphs(uint8_t index, qpwb::NotebookBuilder *nb) {
  nb->AddGraph(SalesGraph(index, "Sales by region", kBar, "Clustered bars, West hatched"))
      .AddGraph(SalesGraph(index, "Total sales", kStackedBar, "Stacked bars"))
      .AddGraph(SalesGraph(index, "Sales trend", kLineWithMarkers, "Lines with markers"))
      .AddGraph(SalesGraph(index, "Sales volume", kArea, "Areas"))
      .AddGraph(SalesGraph(index, "North by quarter", kPie, "Share of the year"));
}
