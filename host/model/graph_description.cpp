/*
 * Reads the fixed byte layout of a graph's section state into a GraphDescription and words that as
 * a one-line summary. DescribeGraph picks numbers, texts and colours out by offset through the
 * small readers here, and the letter of the type code gives the family and the depth. Counts are
 * brought into range before they drive a loop. The values come from the drawn state, except the
 * auto-scale flag, which is read from the settled one.
 */
#include "host/model/graph_description.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "host/model/cells.h"

namespace qpwhost {

namespace {

// The renderer of each type code 0-44: l markers only, L lines and markers,
// B bar, S stacked bar, A area, P pie, M several pies, - nothing; upper or
// lower case by depth: b, s, p, m are drawn in 3-D.
constexpr char kTypes[] = "lBPAALSBBB-bLsApbAblMBmbssbLBABBBLABBlAAPBpbl";
// The index of the last letter in kTypes. The two have to change together, since TypeLetter relies
// on this to stay inside the string.
constexpr int32_t kLastType = 44;

char TypeLetter(int32_t typeCode) {
  return typeCode >= 0 && typeCode <= kLastType ? kTypes[typeCode] : '-';
}

uint16_t U16(const SectionState &s, size_t at) {
  // Low byte first: 0x34 then 0x12 reads as 0x1234. Both at and at + 1 have to lie inside the
  // state.
  return static_cast<uint16_t>(s[at] | (s[at + 1] << 8));
}

uint32_t U32(const SectionState &s, size_t at) {
  // The cast comes before the shift because a uint16_t is promoted to int, which a high half of
  // 0x8000 or more would overflow.
  return U16(s, at) | (static_cast<uint32_t>(U16(s, at + 2)) << 16);
}

int16_t I16(const SectionState &s, size_t at) {
  return static_cast<int16_t>(U16(s, at));
}

int32_t I32(const SectionState &s, size_t at) {
  return static_cast<int32_t>(U32(s, at));
}

// A NUL-terminated text of at most `size` bytes at `at`, in UTF-8.
std::string Text(const SectionState &s, size_t at, size_t size, CodePage *page) {
  std::string_view bytes(reinterpret_cast<const char *>(s.data()) + at, size);
  // A text that fills its field has no NUL; find then returns npos and substr keeps all the bytes
  // of the field.
  return CodePageToUtf8(bytes.substr(0, bytes.find('\0')), page);
}

std::string Title(const SectionState &s, size_t block, CodePage *page) {
  return Text(s, block + QPW_SD_TITLE_TEXT, QPW_SD_TITLE_SIZE - QPW_SD_TITLE_TEXT, page);
}

// The colour value of a series record (red in the low byte) as 0xRRGGBB.
uint32_t SeriesColour(const SectionState &s, size_t series) {
  const uint32_t colour =
      U32(s, QPW_SD_SERIES + series * QPW_SD_SERIES_SIZE + QPW_SD_SERIES_FILL_COLOUR);
  // Swaps the outer bytes and drops the top one: 0x00332211 becomes 0x112233.
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// A scaled axis value in the values' own units; 0 where the exponent puts it
// beyond a double.
double Unscaled(int32_t scaled, int32_t scaleExp) {
  // Dividing or multiplying by an exact power of ten rounds once: 3 at
  // exponent 1 is 0.3.
  const double value = scaleExp >= 0 ? static_cast<double>(scaled) / std::pow(10.0, scaleExp)
                                     : static_cast<double>(scaled) * std::pow(10.0, -scaleExp);
  // At exponent -400 the power is infinite, so the product is infinite, or NaN when scaled is 0;
  // both become 0.
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

const char *GraphFamilyName(GraphFamily family) {
  switch (family) {
    case GraphFamily::kBar:
      return "bar";
    case GraphFamily::kStackedBar:
      return "stacked bar";
    case GraphFamily::kLineWithMarkers:
      return "line with markers";
    case GraphFamily::kMarkers:
      return "markers";
    case GraphFamily::kArea:
      return "area";
    case GraphFamily::kPie:
      return "pie";
    case GraphFamily::kSeveralPies:
      return "several pies";
    case GraphFamily::kNone:
      break;
  }
  return "none";
}

// For B, S, P and M the case of the letter tells only the depth, but L and l are two different
// families.
GraphFamily FamilyOfType(int32_t typeCode) {
  switch (TypeLetter(typeCode)) {
    case 'B':
    case 'b':
      return GraphFamily::kBar;
    case 'S':
    case 's':
      return GraphFamily::kStackedBar;
    case 'L':
      return GraphFamily::kLineWithMarkers;
    case 'l':
      return GraphFamily::kMarkers;
    case 'A':
      return GraphFamily::kArea;
    case 'P':
    case 'p':
      return GraphFamily::kPie;
    case 'M':
    case 'm':
      return GraphFamily::kSeveralPies;
    default:
      return GraphFamily::kNone;
  }
}

bool TypeIsThreeD(int32_t typeCode) {
  const char letter = TypeLetter(typeCode);
  // The letters are listed one by one because lower case alone does not mean 3-D: l stands for
  // markers.
  return letter == 'b' || letter == 's' || letter == 'p' || letter == 'm';
}

std::string RangeAddress(const SheetRange &range) {
  const std::string first = CellAddress(range.firstColumn, range.firstRow);
  const std::string last = CellAddress(range.lastColumn, range.lastRow);
  // Column 1 and row 6 alone give B7; with a last row of 9 the result is B7:B10.
  return first == last ? first : first + ":" + last;
}

GraphDescription DescribeGraph(const SectionState &settled, const SectionState &drawn,
                               CodePage *page) {
  const SectionState &s = drawn;
  GraphDescription d;
  d.known = true;
  d.typeCode = I16(s, QPW_SD_GRAPH_TYPE);
  d.family = FamilyOfType(d.typeCode);
  d.threeD = TypeIsThreeD(d.typeCode);
  d.title = Title(s, QPW_SD_MAIN_TITLE, page);
  d.subtitle = Title(s, QPW_SD_SUB_TITLE, page);
  d.xTitle = Title(s, QPW_SD_X_TITLE, page);
  d.yTitle = Title(s, QPW_SD_Y_TITLE, page);
  const int16_t count = I16(s, QPW_SD_SERIES_COUNT);
  // A negative count means no series and one above 16 is cut to 16, which bounds the offsets
  // computed from i below.
  const int n = count < 0 ? 0 : count > 16 ? 16 : count;
  for (int i = 0; i < n; ++i) {
    const size_t at = QPW_SD_SERIES + static_cast<size_t>(i) * QPW_SD_SERIES_SIZE;
    GraphSeries series;
    series.name = Text(s, QPW_SD_LEGEND_LABELS + static_cast<size_t>(i) * QPW_SD_LABEL_SIZE,
                       QPW_SD_LABEL_SIZE, page);
    series.range.sheet = s[at + QPW_SD_SERIES_SHEET];
    series.range.firstRow = U16(s, at + QPW_SD_SERIES_FIRST_ROW);
    series.range.firstColumn = s[at + QPW_SD_SERIES_FIRST_COL];
    series.range.lastRow = U16(s, at + QPW_SD_SERIES_LAST_ROW);
    series.range.lastColumn = s[at + QPW_SD_SERIES_LAST_COL];
    series.colour = SeriesColour(s, static_cast<size_t>(i));
    const uint16_t pattern = U16(s, at + QPW_SD_SERIES_FILL_PATTERN);
    // -1 marks a solid fill; any other pattern is folded into 0 to QPW_HATCH_COUNT - 1, so it is a
    // valid hatch number.
    series.hatch = pattern == QPW_FILL_SOLID_PATTERN ? -1 : pattern % QPW_HATCH_COUNT;
    d.series.push_back(series);
  }
  const int16_t categories = I16(s, QPW_SD_CATEGORY_COUNT);
  // A count of 0 or less still gives one category, and 100 gives 64.
  d.categoryCount = categories < 1 ? 1u : categories > 64 ? 64u : static_cast<uint32_t>(categories);
  for (uint32_t k = 0; k < d.categoryCount; ++k) {
    d.categories.push_back(
        Text(s, QPW_SD_CATEGORY_LABELS + k * QPW_SD_LABEL_SIZE, QPW_SD_LABEL_SIZE, page));
  }
  if (d.family == GraphFamily::kPie || d.family == GraphFamily::kSeveralPies) {
    for (uint32_t k = 0; k < d.categoryCount; ++k) {
      // Slices go through the first 16 series records in turn, whatever the series count is: at k
      // = 16 record 0 is used again.
      d.sliceColours.push_back(SeriesColour(s, k % 16));
    }
    const uint8_t mode = s[QPW_SD_PIE_LABEL_MODE];
    // Modes other than 0 and 2 all count as values.
    d.pieLabels = mode == 0   ? PieLabels::kNone
                  : mode == 2 ? PieLabels::kPercentages
                              : PieLabels::kValues;
  }
  // Zero in the flag means the scale was set by hand. The limits themselves are read from the
  // drawn state below.
  d.axis.manual = U32(settled, QPW_SD_AUTO_SCALE) == 0;
  const int32_t scaleExp = I32(s, QPW_SD_SCALE_EXP);
  // The three axis values share one exponent: at exponent 1, scaled values of 0, 50 and 10 give 0,
  // 5 and 1.
  d.axis.minimum = Unscaled(I32(s, QPW_SD_AXIS_MIN), scaleExp);
  d.axis.maximum = Unscaled(I32(s, QPW_SD_AXIS_MAX), scaleExp);
  d.axis.step = Unscaled(I32(s, QPW_SD_TICK_STEP), scaleExp);
  const bool pies = d.family == GraphFamily::kPie || d.family == GraphFamily::kSeveralPies;
  // Without legend text or series, and for pies, the legend field keeps its initial value.
  if (I16(s, QPW_SD_LEGEND_TEXT_MAX) != 0 && n > 0 && !pies) {
    // Below the plot when it starts at or under the plot's bottom edge.
    const int16_t legendTop = I16(s, QPW_SD_LEGEND_RECT + 2);
    const int16_t plotBottom = I16(s, QPW_SD_PLOT_RECT + 6);
    d.legend = legendTop >= plotBottom ? LegendPlace::kBelow : LegendPlace::kRight;
  }
  return d;
}

std::string SheetReferenceName(const std::string &name) {
  // A leading digit calls for quotes, so 2024 becomes '2024' while Q1 stays as it is. An empty
  // name, a space or a byte outside ASCII calls for them too.
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (const char c : name) {
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_');
  }
  if (plain) {
    return name;
  }
  std::string quoted = "'";
  for (const char c : name) {
    // A quote inside the name is doubled, so May's becomes 'May''s'.
    quoted += c == '\'' ? "''" : std::string(1, c);
  }
  return quoted + "'";
}

std::string GraphSummary(const GraphDescription &d,
                         const std::map<uint32_t, std::string> &sheetNames) {
  // A full result reads: 3-D bar, 1 series: East Data!B2:B5. If sheetNames lacks the sheet's
  // number, say 3, the last part is sheet 3 B2:B5.
  std::string text = std::string(d.threeD ? "3-D " : "") + GraphFamilyName(d.family) + ", " +
                     std::to_string(d.series.size()) + " series";
  for (size_t i = 0; i < d.series.size(); ++i) {
    const GraphSeries &s = d.series[i];
    const auto sheet = sheetNames.find(s.range.sheet);
    text += (i == 0 ? ": " : ", ") + (s.name.empty() ? "" : s.name + " ") +
            (sheet == sheetNames.end() ? "sheet " + std::to_string(s.range.sheet) + " "
                                       : SheetReferenceName(sheet->second) + "!") +
            RangeAddress(s.range);
  }
  return text;
}

}  // namespace qpwhost
