// Writes notebook files byte for byte, for tests, benchmarks, fuzz seeds and
// the sample notebook.
//
// A notebook is a run of records: u16 type, u16 body length, body, all
// little-endian. NotebookBuilder appends records to one byte vector; each
// method writes exactly the record(s) its comment names and returns the
// builder, so a fixture reads as a list:
//
//   qpwb::NotebookBuilder nb;
//   nb.Header(qpwb::kVersionQpw)
//       .Style(0x32, 3, 1)                  // style 1: currency 2, right, font 1
//       .Font(0x01)                         // font 1: bold
//       .AddSheet({0, "Data", {qpwb::Int(0, 0, 7), qpwb::Label(1, 0, "x")}})
//       .Trailer()
//       .Eof();
//   use(nb.Bytes());
//
// Nothing is checked or reordered except by AddSheet/AddGraph (documented
// there): broken files are written as easily as good ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qpwb {

using ByteVector = std::vector<uint8_t>;

// Version words of the file-header record.
constexpr uint16_t kVersionQpw = 0x1001;   // opened as file id 1420 (or 1411)
constexpr uint16_t kVersionQpw6 = 0x1002;  // opened as file id 1429: 12-byte style bodies

// Record types.
enum RecordType : uint16_t {
  kFileHeader = 0,
  kEndOfFile = 1,
  kBlankCell = 12,
  kIntegerCell = 13,
  kFloatCell = 14,
  kLabelCell = 15,
  kFormulaCell = 16,
  kFormulaString = 51,
  kRecord75 = 75,
  kDimensions = 150,
  kSheetBegin = 202,
  kSheetEnd = 203,
  kSheetName = 204,
  kStyle = 206,
  kFont = 207,
  kDefaultWidth = 212,
  kColumnWidth = 216,
  kCustomFormat = 230,
  kTrailer = 401,
  kGraphName = 601,
  kCategoryLabels = 703,
  kLegendLabels = 705,
  kSeriesCount = 706,
  kNextSeries = 708,
  kSeriesRange = 710,
  kLegendText = 712,
  kGraphSettings = 717,
  kSettingsData = 730,
  kGraphEnd = 799,
  kAfterLong = 802,
  kGraphEndMark = 804,
  kFixed833 = 833,
  kLong = 907,
};

// The cached result of a formula whose result is text (every exponent bit set).
constexpr uint8_t kTextResult[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0xFF};

// ---------------------------------------------------------------------------
// Cells

enum class CellKind {
  kBlank,        // record 12
  kInteger,      // record 13: i16
  kFloat,        // record 14: double
  kLabel,        // record 15: prefix, text, NUL
  kFormula,      // record 16: cached double, then `formula`
  kFormulaText,  // record 16 with kTextResult, then record 51 with prefix, text, NUL
};

struct Cell {
  uint8_t col = 0;
  uint16_t row = 0;
  CellKind kind = CellKind::kBlank;
  int16_t integer = 0;    // kInteger
  double number = 0;      // kFloat, kFormula
  std::string text{};     // kLabel, kFormulaText (bytes as they stand, no NUL)
  uint8_t prefix = '\'';  // kLabel, kFormulaText
  uint16_t style = 0;     // style number; written as style << 3
  ByteVector formula{};   // kFormula, kFormulaText: bytes after the cached result
};

Cell Blank(uint8_t col, uint16_t row, uint16_t style = 0);
Cell Int(uint8_t col, uint16_t row, int16_t value, uint16_t style = 0);
Cell Float(uint8_t col, uint16_t row, double value, uint16_t style = 0);
Cell Label(uint8_t col, uint16_t row, const std::string &text, uint8_t prefix = '\'',
           uint16_t style = 0);
Cell Formula(uint8_t col, uint16_t row, double result, uint16_t style = 0);
Cell FormulaText(uint8_t col, uint16_t row, const std::string &text, uint8_t prefix = '\'',
                 uint16_t style = 0);

// ---------------------------------------------------------------------------
// Record bodies (the builder methods below wrap them in records)

// 6-byte cell prefix: u8 col, u8 sheet, u16 row, u16 style word (style << 3).
ByteVector CellHeaderBody(uint8_t col, uint8_t sheet, uint16_t row, uint16_t style);
// Body of the cell record of `cell` (types 12-16), in sheet `sheet`.
ByteVector CellBody(const Cell &cell, uint8_t sheet);
// Body of the formula-string record: the cell's 6-byte prefix, prefix char, text, NUL.
ByteVector FormulaStringBody(const Cell &cell, uint8_t sheet);
// Style body: format byte, alignment byte, 2 filler, font number, 3 filler
// (8 bytes), and 4 more filler bytes when longForm (12 bytes).
ByteVector StyleBody(uint8_t format, uint8_t alignment, uint8_t font, bool longForm,
                     uint8_t filler = 0);

// One cell reference of a dimensions record or a graph range.
struct CellRef {
  uint16_t col = 0;
  uint16_t row = 0;
};

// A cell range of records 703, 705 and 710.
struct Range {
  uint8_t firstCol = 0;
  uint16_t firstRow = 0;
  uint8_t lastCol = 0;
  uint16_t lastRow = 0;
  uint8_t sheet = 0;      // sheet of the first cell
  uint8_t lastSheet = 0;  // sheet of the last cell
};
// u16 0, u8 firstCol, u8 sheet, u16 firstRow, u8 lastCol, u8 lastSheet, u16 lastRow.
ByteVector RangeBody(const Range &range);

// ---------------------------------------------------------------------------
// Sheets and graphs

struct Sheet {
  uint8_t index = 0;
  std::string name{};                                   // empty: no sheet-name record
  std::vector<Cell> cells{};                            // any order; written column-major
  std::optional<int16_t> defaultWidth{};                // default-width record (raw units)
  std::vector<std::pair<uint16_t, uint16_t>> widths{};  // column-width records (col, raw width)
  // Dimensions entries; when absent, (lowest col, lowest row) and (highest
  // col, highest row) of the cells, or an empty body for a sheet without cells.
  std::optional<std::vector<CellRef>> dimensions{};
};

struct Series {
  Range range{};
  std::string legend{};  // empty: no legend-text record
};

struct Graph {
  std::string name{};
  std::optional<Range> categories{};  // record 703
  std::optional<Range> legends{};     // record 705
  std::vector<Series> series{};
  std::optional<ByteVector> settings{};  // records 717 and 730 (730's body as given)
};

// ---------------------------------------------------------------------------

class NotebookBuilder {
 public:
  // The file-header record: type 0, length 2, the version word. Also selects
  // the style body size for Style(): 12 bytes for kVersionQpw6, else 8.
  NotebookBuilder &Header(uint16_t version = kVersionQpw);
  // Any record: type, body length, body.
  NotebookBuilder &Record(uint16_t type, const ByteVector &body = {});
  // A record whose length field says `length` whatever the body's size.
  NotebookBuilder &RecordWithLength(uint16_t type, uint16_t length, const ByteVector &body);
  // Bytes as they stand (no record framing).
  NotebookBuilder &Raw(const ByteVector &bytes);
  NotebookBuilder &Eof();                                                           // type 1, empty
  NotebookBuilder &Trailer(uint16_t type = kTrailer, const ByteVector &body = {});  // 401...

  // Global records.
  NotebookBuilder &LongStyles(bool longForm);  // override the style size Header chose
  NotebookBuilder &Style(uint8_t format, uint8_t alignment = 0, uint8_t font = 0);  // 206
  NotebookBuilder &Font(uint8_t attributes, const ByteVector &rest = {});  // 207: u16 0, attr, rest
  NotebookBuilder &CustomFormat(uint16_t id, const std::string &text);     // 230: id, text, NUL
  NotebookBuilder &GraphName(const std::string &name);                     // 601: name, NUL
  // 833 with `lengthField`, followed by the 75 body bytes it always has.
  NotebookBuilder &Record833(uint16_t lengthField = 75);
  // 799 with `embedded` as its body, then the record 804 of length `markLength`
  // (zero-filled body) that the pre-scan looks for after it.
  NotebookBuilder &GraphEnd(const ByteVector &embedded = {}, uint16_t markLength = 0);

  // Sheet records.
  NotebookBuilder &SheetBegin(uint8_t index, const ByteVector &rest = {});  // 202
  NotebookBuilder &SheetName(const std::string &name);                      // 204: name, NUL
  NotebookBuilder &Dimensions(const std::vector<CellRef> &entries);         // 150: col, 0, row each
  NotebookBuilder &DefaultWidth(int16_t width);                             // 212
  NotebookBuilder &ColumnWidth(uint16_t col, uint16_t width);               // 216
  // 907 whose length field is bodyLength mod 65536 and whose body is
  // bodyLength zero bytes, then an empty record 802.
  NotebookBuilder &LongRecord(size_t bodyLength);
  NotebookBuilder &SheetEnd();  // 203
  // The cell record of `cell` in sheet `sheet`, and for kFormulaText its record 51.
  NotebookBuilder &CellRecord(const Cell &cell, uint8_t sheet = 0);

  // Graph records.
  NotebookBuilder &RangeRecord(uint16_t type, const Range &range);  // 703, 705, 710
  NotebookBuilder &SeriesCount(uint16_t count);                     // 706
  NotebookBuilder &NextSeries();                                    // 708, no body
  NotebookBuilder &LegendText(const std::string &text);             // 712: text, NUL
  // 717 (empty body), then 730 with `data` (the compressed settings) as body.
  NotebookBuilder &GraphSettings(const ByteVector &data);

  // A whole sheet: 202, 204 (if named), 212 (if set), the 216s, 150, the
  // cells sorted by (col, row) as the file stores them, 203.
  NotebookBuilder &AddSheet(const Sheet &sheet);
  // A whole graph definition: 601, 703, 705, 706 (series count), per series
  // 710, 712 and 708 between series, then 717 + 730, then GraphEnd().
  NotebookBuilder &AddGraph(const Graph &graph);

  const ByteVector &Bytes() const { return bytes_; }
  // File position of the next record written.
  uint32_t Position() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  ByteVector bytes_;
  bool longStyles_ = false;
};

}  // namespace qpwb
