#include "bench_notebooks.h"

#include <map>
#include <memory>
#include <tuple>

namespace qpwbench {
namespace {

// A fixed 64-bit mixer (splitmix64), so the notebooks do not depend on the
// standard library's distributions.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Format, alignment and font of the style table: fixed, scientific, currency,
// percent, comma, the date and time forms and a custom format.
struct StyleDef {
  uint8_t format;
  uint8_t alignment;
  uint8_t font;
};
constexpr StyleDef kStyles[] = {
    {0x12, 3, 1}, {0x22, 0, 2}, {0x32, 3, 1}, {0x42, 2, 3}, {0x52, 1, 1}, {0x05, 0, 4},
    {0x06, 0, 1}, {0x07, 3, 2}, {0x08, 0, 1}, {0x0A, 2, 1}, {0x0C, 0, 3}, {0x70, 3, 1},
    {0x71, 0, 2}, {0x14, 6, 1}, {0x30, 3, 4}, {0x0E, 0, 0},
};
constexpr uint8_t kFontAttributes[] = {0x00, 0x01, 0x02, 0x05};
constexpr uint32_t kStyleCount = sizeof(kStyles) / sizeof(kStyles[0]);

// Formula tokens after the cached result: a plausible body length of a short
// formula such as +A1*2 (the reader skips them).
const qpwb::ByteVector kFormulaTokens = {0x00, 0x00, 0x0B, 0x00, 0x03, 0x00, 0x00,
                                         0x00, 0x00, 0x0C, 0x02, 0x00, 0x03};

std::string LabelText(uint64_t h) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const size_t length = 2 + (h % 19);
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    h = Mix(h);
    text.push_back(kLetters[h % (sizeof(kLetters) - 1)]);
  }
  return text;
}

// The cell at (col, row), or nullptr-like kBlank with `present` false for a gap
// (about one position in ten).
bool MakeCell(uint32_t col, uint32_t row, bool styles, qpwb::Cell *cell) {
  const uint64_t h = Mix((static_cast<uint64_t>(col) << 32) | row);
  if (h % 10 == 0) {
    return false;
  }
  const uint16_t style = styles ? static_cast<uint16_t>(1 + (h >> 8) % kStyleCount) : 0;
  const auto c = static_cast<uint8_t>(col);
  const auto r = static_cast<uint16_t>(row);
  const uint64_t kind = (h >> 16) % 100;
  if (kind < 30) {
    *cell = qpwb::Int(c, r, static_cast<int16_t>((h >> 24) % 20000), style);
  } else if (kind < 60) {
    *cell = qpwb::Float(c, r, static_cast<double>((h >> 24) % 1000000) / 64.0, style);
  } else if (kind < 85) {
    *cell = qpwb::Label(c, r, LabelText(h), '\'', style);
  } else if (kind < 97) {
    *cell = qpwb::Formula(c, r, static_cast<double>((h >> 24) % 5000) * 1.5, style);
    cell->formula = kFormulaTokens;
  } else {
    *cell = qpwb::FormulaText(c, r, LabelText(h >> 3), '\'', style);
    cell->formula = kFormulaTokens;
  }
  return true;
}

BenchNotebook Build(const NotebookShape &shape) {
  BenchNotebook nb;
  nb.shape = shape;
  nb.columns = shape.layout == Layout::kWide ? kWideColumns : kNarrowColumns;
  // Nine positions in ten hold a cell.
  const uint64_t perRow = nb.columns * 9ull;
  nb.rows = static_cast<uint32_t>((shape.cells * 10ull + perRow - 1) / perRow);
  nb.sheets = (nb.rows + kMaxRowsPerSheet - 1) / kMaxRowsPerSheet;
  nb.positions = static_cast<uint64_t>(nb.rows) * nb.columns;

  qpwb::NotebookBuilder b;
  b.Header(qpwb::kVersionQpw);
  for (const StyleDef &s : kStyles) {
    b.Style(s.format, s.alignment, s.font);
  }
  for (uint8_t attributes : kFontAttributes) {
    b.Font(attributes);
  }
  b.CustomFormat(0, "#,##0.000").CustomFormat(1, "d-mmm-yyyy");

  uint32_t firstRow = 0;
  for (uint32_t s = 0; s < nb.sheets; ++s) {
    const uint32_t rows = (nb.rows - firstRow + (nb.sheets - s) - 1) / (nb.sheets - s);
    const auto lastRow = static_cast<uint16_t>(rows - 1);
    const auto lastCol = static_cast<uint16_t>(nb.columns - 1);
    b.SheetBegin(static_cast<uint8_t>(s));
    if (s % 2 == 1) {
      b.SheetName("Data " + std::to_string(s));
    }
    b.DefaultWidth(1296).ColumnWidth(0, 2000).ColumnWidth(2, 720);
    b.Dimensions({{0, 0}, {lastCol, lastRow}});
    qpwb::Cell cell;
    for (uint32_t col = 0; col < nb.columns; ++col) {
      for (uint32_t row = 0; row < rows; ++row) {
        // Cells are positioned by their row within the sheet, drawn by their
        // row within the notebook so that sheets differ.
        if (MakeCell(col, firstRow + row, shape.styles, &cell)) {
          cell.row = static_cast<uint16_t>(row);
          b.CellRecord(cell, static_cast<uint8_t>(s));
          ++nb.cellRecords;
        }
      }
    }
    b.SheetEnd();
    firstRow += rows;
  }
  b.Trailer().Eof();
  nb.bytes = b.Bytes();
  return nb;
}

}  // namespace

const BenchNotebook &GetNotebook(const NotebookShape &shape) {
  static std::map<std::tuple<int, uint32_t, bool>, std::unique_ptr<BenchNotebook>> built;
  auto &slot = built[{static_cast<int>(shape.layout), shape.cells, shape.styles}];
  if (!slot) {
    slot = std::make_unique<BenchNotebook>(Build(shape));
  }
  return *slot;
}

const char *LayoutName(Layout layout) {
  return layout == Layout::kWide ? "wide" : "narrow";
}

std::string NotebookLabel(const NotebookShape &shape) {
  std::string size = shape.cells >= 1000000 ? std::to_string(shape.cells / 1000000) + "M"
                                            : std::to_string(shape.cells / 1000) + "k";
  return std::string(LayoutName(shape.layout)) + "/" + size + "/" +
         (shape.styles ? "styled" : "plain");
}

}  // namespace qpwbench
