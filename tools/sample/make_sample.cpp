// Writes the bundled sample notebook (build/sample.qpw, shown by `make run`):
// three sheets that use every display format of the style table and a few
// custom formats, dates and times, long and escaped labels, formulas with
// numeric and text results, styles with fonts, and a sheet of figures with one
// graph of each renderer family.
//
//   make_sample OUTPUT
#include <cstdio>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "sample_graphs.h"

namespace {

using qpwb::Cell;

// Style numbers, in the order the style table below writes them.
enum Style : uint16_t {
  kPlain = 1,     // general, alignment kept, no font
  kHeading,       // bold, centred
  kFixed2,        // fixed, 2 places
  kFixed0,        // fixed, 0 places
  kScientific2,   // scientific, 2 places
  kCurrency2,     // currency, 2 places
  kCurrency0,     // currency, 0 places
  kPercent1,      // percent, 1 place
  kComma0,        // comma, 0 places
  kComma2,        // comma, 2 places
  kDateDMY,       // DD-Mon-YY
  kDateDM,        // DD-Mon
  kDateMY,        // Mon-YY
  kDateMDY,       // MM/DD/YY
  kDateMD,        // MM/DD
  kTimeHMSAmPm,   // HH:MM:SS AM/PM
  kTimeHMAmPm,    // HH:MM AM/PM
  kTimeHMS,       // HH:MM:SS
  kTimeHM,        // HH:MM
  kDateDMYAlt,    // DD-Mon-YY through format kind 0x60
  kCustomComma3,  // custom format 1
  kCustomStamp,   // custom format 2
  kCustomWeek,    // custom format 3
  kCustomMoney,   // custom format 4
  kCustomTime,    // custom format 5
  kItalicRight,   // italic, right-aligned
  kUnderline,     // underlined
  kStrikeout,     // struck out
  kBoldItalic     // bold and italic, left-aligned
};

struct StyleRow {
  uint8_t format;     // kind in bits 4-6, digits in bits 0-3
  uint8_t alignment;  // 1 left, 2 centred, 3 right, 0 kept
  uint8_t font;       // 1-6 below, 0 none
};

// Alignment codes of the style record.
constexpr uint8_t kKeep = 0, kLeft = 1, kCentre = 2, kRight = 3;

const StyleRow kStyles[] = {
    {0x0F, kKeep, 0},  {0x0F, kCentre, 2}, {0x12, kRight, 1}, {0x10, kRight, 1}, {0x22, kRight, 1},
    {0x32, kRight, 1}, {0x30, kRight, 1},  {0x41, kRight, 1}, {0x50, kRight, 1}, {0x52, kRight, 1},
    {0x05, kRight, 1}, {0x06, kRight, 1},  {0x07, kRight, 1}, {0x08, kRight, 1}, {0x09, kRight, 1},
    {0x0A, kRight, 1}, {0x0B, kRight, 1},  {0x0C, kRight, 1}, {0x0D, kRight, 1}, {0x65, kRight, 1},
    {0x71, kRight, 1}, {0x72, kRight, 1},  {0x73, kRight, 1}, {0x74, kRight, 1}, {0x75, kRight, 1},
    {0x0F, kRight, 3}, {0x0F, kKeep, 4},   {0x0F, kKeep, 5},  {0x0F, kLeft, 6},
};

// Font attribute bytes: 1 plain, 2 bold, 3 italic, 4 underline, 5 strikeout,
// 6 bold italic.
const uint8_t kFonts[] = {0x00, 0x01, 0x02, 0x04, 0x20, 0x03};

// Raw column widths: characters x 144.
int16_t Width(int characters) {
  return static_cast<int16_t>(characters * 144);
}

Cell Heading(uint8_t col, const std::string &text) {
  return qpwb::Label(col, 0, text, '\'', kHeading);
}

qpwb::Sheet NumbersSheet() {
  qpwb::Sheet s;
  s.index = 0;
  s.name = "Numbers";
  s.widths = {{0, static_cast<uint16_t>(Width(18))},
              {1, static_cast<uint16_t>(Width(14))},
              {2, static_cast<uint16_t>(Width(14))}};
  s.cells = {Heading(0, "Format"), Heading(1, "Positive"), Heading(2, "Negative"),
             Heading(3, "Integer")};
  struct Row {
    const char *name;
    uint16_t style;  // 0: general
    double positive, negative;
    int16_t integer;
  };
  const Row rows[] = {
      {"General", 0, 1234.5678, -0.000012, 42},
      {"Fixed 2", kFixed2, 1234.5678, -1234.5678, 7},
      {"Fixed 0", kFixed0, 1234.5678, -0.4, -3},
      {"Scientific 2", kScientific2, 1234.5678, -0.00012345, 0},
      {"Currency 2", kCurrency2, 1234567.891, -1234.5, 5},
      {"Currency 0", kCurrency0, 99.5, -99.5, -12},
      {"Percent 1", kPercent1, 0.125, -0.0375, 2},
      {"Comma 0", kComma0, 9876543.21, -9876.5, 1000},
      {"Comma 2", kComma2, 9876543.21, -0.005, -1000},
      {"Custom #,##0.000", kCustomComma3, 1234.5678, -1234.5678, 12345},
      {"Custom $0.0", kCustomMoney, 19.95, -19.95, 3},
  };
  uint16_t r = 1;
  for (const Row &row : rows) {
    s.cells.push_back(qpwb::Label(0, r, row.name));
    s.cells.push_back(qpwb::Float(1, r, row.positive, row.style));
    s.cells.push_back(qpwb::Float(2, r, row.negative, row.style));
    s.cells.push_back(qpwb::Int(3, r, row.integer, row.style));
    ++r;
  }
  // Formulas: numeric results with and without a style.
  s.cells.push_back(qpwb::Label(0, r, "Formula results", '\'', kBoldItalic));
  s.cells.push_back(qpwb::Formula(1, r, 2469.1356, kFixed2));
  s.cells.push_back(qpwb::Formula(2, r, -617.28, kCurrency2));
  s.cells.push_back(qpwb::Formula(3, r, 11));
  return s;
}

qpwb::Sheet DatesSheet() {
  qpwb::Sheet s;
  s.index = 1;
  s.name = "Dates & Times";
  s.defaultWidth = Width(12);
  s.widths = {{0, static_cast<uint16_t>(Width(22))}, {1, static_cast<uint16_t>(Width(24))}};
  s.cells = {Heading(0, "Format"), Heading(1, "Shown"), Heading(2, "Serial")};
  struct Row {
    const char *name;
    uint16_t style;
    double value;
  };
  constexpr double kChristmas = 45285.75;  // 25 December 2023, 18:00
  const Row rows[] = {
      {"DD-Mon-YY (the origin)", kDateDMY, 0},
      {"DD-Mon-YY", kDateDMY, 36526},
      {"DD-Mon", kDateDM, kChristmas},
      {"Mon-YY", kDateMY, kChristmas},
      {"MM/DD/YY", kDateMDY, kChristmas},
      {"MM/DD", kDateMD, kChristmas},
      {"MM/DD/YY (28 Feb 1900)", kDateMDY, 60},
      {"MM/DD/YY (1 Mar 1900)", kDateMDY, 61},
      {"DD-Mon-YY (kind 0x60)", kDateDMYAlt, 2958465},
      {"HH:MM:SS AM/PM", kTimeHMSAmPm, kChristmas + 0.25 / 24},
      {"HH:MM AM/PM", kTimeHMAmPm, 0.5},
      {"HH:MM:SS", kTimeHMS, 0.999988},
      {"HH:MM", kTimeHM, 0.0416666666666667},
      {"Custom DD-Mon-YY HH:MM", kCustomStamp, kChristmas},
      {"Custom WDAY DD/MM/YYYY", kCustomWeek, kChristmas},
      {"Custom HH:MM:SS.00", kCustomTime, 0.5 + 1.25 / 86400},
  };
  uint16_t r = 1;
  for (const Row &row : rows) {
    s.cells.push_back(qpwb::Label(0, r, row.name));
    s.cells.push_back(qpwb::Float(1, r, row.value, row.style));
    s.cells.push_back(qpwb::Float(2, r, row.value));
    ++r;
  }
  s.cells.push_back(qpwb::Label(0, r, "Integer date"));
  s.cells.push_back(qpwb::Int(1, r, 32000, kDateDMY));
  s.cells.push_back(qpwb::Int(2, r, 32000));
  return s;
}

qpwb::Sheet LabelsSheet() {
  qpwb::Sheet s;
  s.index = 2;  // no sheet-name record: shown as "Sheet C"
  // The labels stand in the last column, so the long one widens no other.
  s.widths = {{0, static_cast<uint16_t>(Width(16))},
              {1, static_cast<uint16_t>(Width(24))},
              {2, static_cast<uint16_t>(Width(30))}};
  s.cells = {Heading(0, "Kind"), Heading(1, "Note"), Heading(2, "Label")};
  std::string longLabel;
  for (int i = 1; longLabel.size() < 200; ++i) {
    longLabel += "word" + std::to_string(i) + " ";
  }
  longLabel.pop_back();
  struct Row {
    const char *kind;
    Cell cell;
    const char *note;
  };
  const Row rows[] = {
      {"Left (')", qpwb::Label(2, 0, "left"), "prefix '"},
      {"Right (\")", qpwb::Label(2, 0, "right", '"'), "prefix \""},
      {"Centred (^)", qpwb::Label(2, 0, "centred", '^'), "prefix ^"},
      {"Style over prefix", qpwb::Label(2, 0, "italic, right", '^', kItalicRight), "style wins"},
      {"Underlined", qpwb::Label(2, 0, "underlined", '\'', kUnderline), "font 4"},
      {"Struck out", qpwb::Label(2, 0, "struck out", '\'', kStrikeout), "font 5"},
      {"Long label", qpwb::Label(2, 0, longLabel), "200+ bytes in two pieces"},
      {"Latin-1",
       qpwb::Label(2, 0,
                   "caf\xE9 \xFC\xDF \xA3"
                   "5 \xBD"),
       "bytes >= 0x80"},
      {"Escaping", qpwb::Label(2, 0, "Smith, \"Jr.\" <b>&amp;</b>"), "comma, quotes, <, &"},
      {"Two lines", qpwb::Label(2, 0, "first\nsecond"), "a newline inside"},
      {"Formula text", qpwb::FormulaText(2, 0, "Total: 12 items"), "text result"},
      {"Formula number", qpwb::Formula(2, 0, 0.1 + 0.2), "general"},
      {"Empty label", qpwb::Label(2, 0, ""), "nothing shown"},
  };
  uint16_t r = 1;
  for (const Row &row : rows) {
    Cell cell = row.cell;
    cell.row = r;
    s.cells.push_back(qpwb::Label(0, r, row.kind));
    s.cells.push_back(cell);
    s.cells.push_back(qpwb::Label(1, r, row.note));
    ++r;
  }
  s.cells.push_back(qpwb::Label(1, r, "a blank cell right of this"));
  s.cells.push_back(qpwb::Blank(2, r, kFixed2));
  return s;
}

qpwb::ByteVector MakeSample() {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw);
  for (const StyleRow &style : kStyles) {
    nb.Style(style.format, style.alignment, style.font);
  }
  for (uint8_t attributes : kFonts) {
    nb.Font(attributes);
  }
  nb.CustomFormat(1, "N#,##0.000")
      .CustomFormat(2, "TDD-Mon-YY HH:MM")
      .CustomFormat(3, "TWDAY DD/MM/YYYY")
      .CustomFormat(4, "N$0.0;($0.0)")
      .CustomFormat(5, "THH:MM:SS.00");
  AddSampleGraphs(3, &nb);
  nb.AddSheet(NumbersSheet())
      .AddSheet(DatesSheet())
      .AddSheet(LabelsSheet())
      .AddSheet(SalesSheet(3));
  nb.Trailer().Eof();
  return nb.Bytes();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUTPUT\n");
    return 1;
  }
  qpwb::ByteVector bytes = MakeSample();
  std::FILE *out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "make_sample: %s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
