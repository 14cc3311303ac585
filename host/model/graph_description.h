// What a graph section shows, read from the section state the library hands
// over (PxGetSectionData): its type, titles, series with their cell ranges and
// colours, category labels and value axis. The native workbook charts, the
// JSON form, the section listing and the Python module are made from it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/show/code_page.h"
#include "qpwfilter.h"

namespace qpwhost {

// The kinds of graph the library draws, by renderer and flags.
enum class GraphFamily {
  kNone,             // a type code the library does not draw (10, or past 44)
  kBar,              // bars side by side
  kStackedBar,       // bars one on the other
  kLineWithMarkers,  // markers joined by lines
  kMarkers,          // markers without lines
  kArea,             // filled areas one on the other
  kPie,              // one pie of the first series
  kSeveralPies       // one pie per series
};

// "bar", "stacked bar", "line with markers", "markers", "area", "pie",
// "several pies" or "none".
const char *GraphFamilyName(GraphFamily family);

// A range of cells on one sheet, 0-based and inclusive.
struct SheetRange {
  uint32_t sheet = 0;  // the notebook's sheet index
  uint32_t firstRow = 0;
  uint32_t firstColumn = 0;
  uint32_t lastRow = 0;
  uint32_t lastColumn = 0;
};

// "A1:B7" (no sheet).
std::string RangeAddress(const SheetRange &range);

struct GraphSeries {
  std::string name;     // its legend text, UTF-8; "" when it has none
  SheetRange range;     // the cells it plots, down each column, column after column
  uint32_t colour = 0;  // 0xRRGGBB
  // Bars and areas: the hatch style of a hatched fill (the Windows hatch
  // styles 0-5: horizontal, vertical, down and up diagonals, cross, diagonal
  // cross), or -1 for a solid fill.
  int32_t hatch = -1;
};

enum class LegendPlace { kNone, kBelow, kRight };

// What the slices of a pie are labelled with, beside their category label.
enum class PieLabels { kNone, kValues, kPercentages };

struct ValueAxis {
  bool manual = false;  // the notebook fixes the scale; else it follows the values
  // The axis as drawn, in the values' own units.
  double minimum = 0;
  double maximum = 0;
  double step = 0;  // between ticks; 0 when the graph has none
};

struct GraphDescription {
  bool known = false;  // the section state was read
  int32_t typeCode = 0;
  GraphFamily family = GraphFamily::kNone;
  bool threeD = false;
  std::string title;  // UTF-8, "" when absent
  std::string subtitle;
  std::string xTitle;  // of the category axis
  std::string yTitle;  // of the value axis
  std::vector<GraphSeries> series;
  uint32_t categoryCount = 0;           // points per series
  std::vector<std::string> categories;  // the category labels' texts, by point ("" none)
  // Pies: the colour of each slice, by point (0xRRGGBB); a slice takes the
  // colour of the series record of its point, whatever the pie's series.
  std::vector<uint32_t> sliceColours;
  PieLabels pieLabels = PieLabels::kNone;
  ValueAxis axis;
  LegendPlace legend = LegendPlace::kNone;
};

using SectionState = std::array<uint8_t, QPW_SECTION_DATA_SIZE>;

// The family and depth of a graph type code.
GraphFamily FamilyOfType(int32_t typeCode);
bool TypeIsThreeD(int32_t typeCode);

// The description of the graph section whose state is `drawn` (taken after
// its drawing); `settled` is its state at its drawing frame, which still says
// whether the value axis is scaled automatically. Texts are read in `page`.
GraphDescription DescribeGraph(const SectionState &settled, const SectionState &drawn,
                               CodePage *page);

// A sheet's name as a cell reference writes it: quoted ('Sales 2024'!) where it
// holds anything but letters, digits and underscores or starts with a digit,
// a quote inside doubled.
std::string SheetReferenceName(const std::string &name);

// What a section listing says of a graph: "bar, 3 series: North Sales!B2:E2,
// ..." (a series' sheet by name where `sheetNames` has it, else "sheet N").
std::string GraphSummary(const GraphDescription &d,
                         const std::map<uint32_t, std::string> &sheetNames);

}  // namespace qpwhost
