/*
 * Turns a seed into a pseudo-random notebook and keeps a record of what went into it beside the
 * bytes. A single Draw goes by reference through the helpers, so they share one stream of numbers:
 * adding, dropping or moving a draw alters what the same seed yields from there on.
 * MakeRandomNotebook settles the styles first because RandomSheet passes their count to
 * RandomCell, which picks style numbers from it. Sheets are likewise drawn before the graphs that
 * point at the first of them, yet written after those graphs.
 */
#include "builder/random_notebook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace qpwb {
namespace {

// std::mt19937's sequence is fixed by the standard; the distributions are
// not, so draws are taken from the raw numbers.
struct Draw {
  std::mt19937 rng;

  // An n of 0 gives 0 without taking a number from the stream; otherwise the result is 0 to n - 1.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng() % n); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  T Pick(const T (&items)[N]) {
    return items[Below(N)];
  }
};

constexpr uint8_t kFormatBytes[] = {0x00, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                    0x0D, 0x0E, 0x12, 0x22, 0x32, 0x42, 0x52, 0x60, 0x65,
                                    0x6A, 0x6F, 0x71, 0x72, 0x73, 0x10, 0x24, 0x3F};
constexpr const char *kFormatTexts[] = {"#,##0.00",       "0.000%",       "$#,##0",
                                        "0.00E+00",       "mm/dd/yy",     "d-mmm-yyyy",
                                        "hh:mm:ss AM/PM", "dddd, mmmm d", "General"};
constexpr uint8_t kPrefixes[] = {'\'', '"', '^', 0, '\\'};
constexpr int16_t kDefaultWidths[] = {720, 143, 71, 1000, 1296, -20};
const double kNumbers[] = {
    0.0,      1.0,           -1.0, 2.75, 0.5,    0.99999, 1e-10, -1e300, 3.141592653589793,
    45000.25, 123456789.125, 0.1,  1e21, 37623.0};

std::string RandomText(Draw &draw, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t byte = draw.Chance(80) ? 0x20 + draw.Below(95) : 0xA0 + draw.Below(95);
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

size_t LabelLength(Draw &draw, int maxLabel) {
  constexpr size_t kEdges[] = {0, 1, 126, 127, 128, 129, 255, 256, 257};
  // A negative maximum has to become 0 before the cast, or it would wrap to a huge size_t.
  const size_t limit = static_cast<size_t>(std::max(maxLabel, 0));
  if (draw.Chance(10)) {
    return std::min(draw.Pick(kEdges), limit);
  }
  if (draw.Chance(20) && limit > 100) {
    // With a limit of 300 this gives 100 plus 0 to 200, so the limit itself can come up.
    return 100 + draw.Below(static_cast<uint32_t>(limit - 99));
  }
  return std::min<size_t>(draw.Below(21), limit);
}

double RandomNumber(Draw &draw, bool allowSpecial) {
  if (allowSpecial && draw.Chance(5)) {
    return draw.Chance(50) ? std::numeric_limits<double>::quiet_NaN()
                           : std::numeric_limits<double>::infinity();
  }
  if (draw.Chance(60)) {
    return draw.Pick(kNumbers);
  }
  // The 32 bits read as signed and divided by 1024 give steps of 1/1024 from -2097152 to just
  // under 2097152, all exact in a double.
  return static_cast<double>(static_cast<int32_t>(draw.rng())) / 1024.0;
}

Cell RandomCell(Draw &draw, uint8_t col, uint16_t row, const RandomOptions &options,
                size_t styleCount) {
  // Style numbers start at 1 and 0 means none, so styleCount must be at least 1: a count of 0
  // could still yield style 1.
  const uint16_t style =
      draw.Chance(40) ? 0
                      : static_cast<uint16_t>(1 + draw.Below(static_cast<uint32_t>(styleCount)));
  Cell cell;
  switch (draw.Below(6)) {
    case 0:
      cell = Blank(col, row, style);
      break;
    case 1:
      cell = Int(col, row, static_cast<int16_t>(static_cast<uint16_t>(draw.rng())), style);
      break;
    case 2:
      cell = Float(col, row, RandomNumber(draw, true), style);
      break;
    case 3:
      cell = Label(col, row, RandomText(draw, LabelLength(draw, options.maxLabel)),
                   draw.Pick(kPrefixes), style);
      break;
    case 4:
      // A numeric cached result never has every exponent bit set (that marks text).
      cell = Formula(col, row, RandomNumber(draw, false), style);
      break;
    default:
      cell = FormulaText(col, row, RandomText(draw, LabelLength(draw, options.maxLabel)),
                         draw.Pick(kPrefixes), style);
      break;
  }
  if (cell.kind == CellKind::kFormula || cell.kind == CellKind::kFormulaText) {
    const uint32_t length = draw.Below(7);
    for (uint32_t i = 0; i < length; ++i) {
      cell.formula.push_back(static_cast<uint8_t>(draw.rng()));
    }
  }
  return cell;
}

Sheet RandomSheet(Draw &draw, uint8_t index, const RandomOptions &options, size_t styleCount) {
  Sheet sheet;
  sheet.index = index;
  if (draw.Chance(50)) {
    sheet.name = RandomText(draw, 1 + draw.Below(25));
  }
  if (draw.Chance(30)) {
    sheet.defaultWidth = draw.Pick(kDefaultWidths);
  }
  // Clamping keeps the casts below lossless: the last column is at most 255 and the last row at
  // most 65535.
  const int columns = std::clamp(options.maxColumns, 1, 256);
  const int rows = std::clamp(options.maxRows, 1, 65536);
  for (int col = 0; col < columns; ++col) {
    if (draw.Chance(15)) {
      // The low part stays under 4096, clear of bits 14 and 15 set by the second draw; the largest
      // value, 3999 + 3 * 16384 = 53151, fits 16 bits.
      const uint16_t width = static_cast<uint16_t>(draw.Below(4000) | (draw.Below(4) << 14));
      sheet.widths.emplace_back(static_cast<uint16_t>(col), width);
    }
    // The width is drawn before this skip, so a column without cells can still carry one.
    if (draw.Chance(25)) {
      continue;
    }
    for (int row = 0; row < rows; ++row) {
      if (draw.Chance(30)) {
        sheet.cells.push_back(RandomCell(draw, static_cast<uint8_t>(col),
                                         static_cast<uint16_t>(row), options, styleCount));
      }
    }
  }
  if (sheet.cells.empty()) {
    // A sheet without cells makes the set-up run on into the next sheet.
    sheet.cells.push_back(Int(0, 0, 1));
  }
  return sheet;
}

}  // namespace

RandomNotebook MakeRandomNotebook(uint32_t seed, const RandomOptions &options) {
  Draw draw{std::mt19937(seed)};
  RandomNotebook out;
  out.version = draw.Chance(50) ? kVersionQpw : kVersionQpw6;
  NotebookBuilder nb;
  nb.Header(out.version);

  const uint32_t fontCount = draw.Below(6);
  for (uint32_t i = 0; i < fontCount; ++i) {
    out.fontAttributes.push_back(static_cast<uint8_t>(draw.rng()));
  }
  const uint32_t styleCount = 1 + draw.Below(8);
  for (uint32_t i = 0; i < styleCount; ++i) {
    // With three fonts this draws 0 to 4: none, fonts 1 to 3, or number 4, which has no entry in
    // the font table.
    const uint8_t font = static_cast<uint8_t>(draw.Below(fontCount + 2));
    out.styles.push_back(StyleBody(draw.Pick(kFormatBytes), static_cast<uint8_t>(draw.Below(8)),
                                   font, out.version == kVersionQpw6));
    nb.Record(kStyle, out.styles.back());
  }
  for (uint8_t attributes : out.fontAttributes) {
    nb.Font(attributes);
  }
  const uint32_t formatCount = draw.Below(4);
  for (uint32_t i = 0; i < formatCount; ++i) {
    // Ids are drawn independently, so one may occur twice; both entries are then written and
    // recorded in the same order.
    out.customFormats.emplace_back(static_cast<uint16_t>(draw.Below(16)), draw.Pick(kFormatTexts));
    nb.CustomFormat(out.customFormats.back().first, out.customFormats.back().second);
  }

  const int sheetCount =
      1 + static_cast<int>(draw.Below(static_cast<uint32_t>(std::clamp(options.maxSheets, 1, 64))));
  // Indices start at 0 to 2 and rise by 1 to 3, so none repeats. Even 64 sheets end at 2 + 63 * 3
  // = 191 at most, which fits uint8_t.
  uint32_t index = draw.Below(3);
  for (int i = 0; i < sheetCount && index <= 255; ++i) {
    out.sheets.push_back(
        RandomSheet(draw, static_cast<uint8_t>(index), options, out.styles.size()));
    index += 1 + draw.Below(3);
  }
  for (int i = 0; i < options.graphs; ++i) {
    Graph graph;
    graph.name = "Graph " + std::to_string(i + 1);
    Series series;
    // sheetCount is at least 1, so sheets[0] exists. The range covers column 0 from row 0 down to
    // a last row of 0 to 9.
    series.range = Range{
        0, 0, 0, static_cast<uint16_t>(draw.Below(10)), out.sheets[0].index, out.sheets[0].index};
    series.legend = RandomText(draw, draw.Below(20));
    graph.series.push_back(series);
    out.graphs.push_back(graph);
    nb.AddGraph(graph);
  }
  for (const Sheet &sheet : out.sheets) {
    nb.AddSheet(sheet);
  }
  nb.Trailer().Eof();
  out.bytes = nb.Bytes();
  return out;
}

}  // namespace qpwb
