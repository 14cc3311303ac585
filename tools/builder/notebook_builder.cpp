/*
 * Builds a notebook as one growing byte vector, record after record. Free functions make cells and
 * encode record bodies; the builder methods wrap such bodies in a type and a length, with
 * RecordWithLength as the usual exit to the vector. AddSheet and AddGraph call the small methods
 * in file order, while direct callers choose the order themselves. Header sets the style size that
 * later Style calls use, so it has to come before them unless LongStyles is called.
 */
#include "builder/notebook_builder.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace qpwb {
namespace {

void PutU8(ByteVector &out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFFu));
}

// Keeps the low 16 bits and drops the rest; callers such as CellHeaderBody and LongRecord can pass
// wider values.
void PutU16(ByteVector &out, uint32_t value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}

// Shifting the bit pattern out from the low end gives little-endian bytes whatever the byte order
// of the host.
void PutF64(ByteVector &out, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) {
    PutU8(out, static_cast<uint32_t>(bits >> (8 * i)));
  }
}

void PutText(ByteVector &out, const std::string &text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

void Append(ByteVector &out, const ByteVector &bytes) {
  // Growing by push_back keeps GCC 12's -Warray-bounds quiet at -O3, where an
  // insert after a short initializer list is reported out of bounds.
  out.reserve(out.size() + bytes.size());
  for (const uint8_t byte : bytes) {
    out.push_back(byte);
  }
}

Cell MakeCell(uint8_t col, uint16_t row, CellKind kind, uint16_t style) {
  Cell cell;
  cell.col = col;
  cell.row = row;
  cell.kind = kind;
  cell.style = style;
  return cell;
}

// Both formula kinds share one record type; what tells them apart is the cached result that
// CellBody writes.
uint16_t CellRecordType(CellKind kind) {
  switch (kind) {
    case CellKind::kBlank:
      return kBlankCell;
    case CellKind::kInteger:
      return kIntegerCell;
    case CellKind::kFloat:
      return kFloatCell;
    case CellKind::kLabel:
      return kLabelCell;
    case CellKind::kFormula:
    case CellKind::kFormulaText:
      return kFormulaCell;
  }
  return kBlankCell;
}

// The dimensions entries AddSheet writes when the sheet gives none.
std::vector<CellRef> DefaultDimensions(const std::vector<Cell> &cells) {
  if (cells.empty()) {
    return {};
  }
  // Starting from the first cell, not from zero, keeps the low corner right when no cell lies in
  // column or row 0. Cells (2, 5) and (0, 9) give (0, 5) and (2, 9), corners where no cell need
  // exist.
  CellRef low{cells[0].col, cells[0].row};
  CellRef high = low;
  for (const Cell &cell : cells) {
    low.col = std::min<uint16_t>(low.col, cell.col);
    low.row = std::min(low.row, cell.row);
    high.col = std::max<uint16_t>(high.col, cell.col);
    high.row = std::max(high.row, cell.row);
  }
  return {low, high};
}

}  // namespace

Cell Blank(uint8_t col, uint16_t row, uint16_t style) {
  return MakeCell(col, row, CellKind::kBlank, style);
}

Cell Int(uint8_t col, uint16_t row, int16_t value, uint16_t style) {
  Cell cell = MakeCell(col, row, CellKind::kInteger, style);
  cell.integer = value;
  return cell;
}

Cell Float(uint8_t col, uint16_t row, double value, uint16_t style) {
  Cell cell = MakeCell(col, row, CellKind::kFloat, style);
  cell.number = value;
  return cell;
}

Cell Label(uint8_t col, uint16_t row, const std::string &text, uint8_t prefix, uint16_t style) {
  Cell cell = MakeCell(col, row, CellKind::kLabel, style);
  cell.text = text;
  cell.prefix = prefix;
  return cell;
}

// Leaves `formula` empty; the caller fills it in when bytes must follow the cached result.
Cell Formula(uint8_t col, uint16_t row, double result, uint16_t style) {
  Cell cell = MakeCell(col, row, CellKind::kFormula, style);
  cell.number = result;
  return cell;
}

Cell FormulaText(uint8_t col, uint16_t row, const std::string &text, uint8_t prefix,
                 uint16_t style) {
  Cell cell = MakeCell(col, row, CellKind::kFormulaText, style);
  cell.text = text;
  cell.prefix = prefix;
  return cell;
}

ByteVector CellHeaderBody(uint8_t col, uint8_t sheet, uint16_t row, uint16_t style) {
  ByteVector body;
  PutU8(body, col);
  PutU8(body, sheet);
  PutU16(body, row);
  // The style number sits above three low bits, so style 1 is written as 8. Only 13 bits are left
  // for it: 8191 is the highest number that survives.
  PutU16(body, static_cast<uint32_t>(style) << 3);
  return body;
}

// The prefix is common to all kinds, and the kind decides what follows. A blank cell is the prefix
// alone, 6 bytes; an integer cell has 8, with -1 stored as FF FF.
ByteVector CellBody(const Cell &cell, uint8_t sheet) {
  ByteVector body = CellHeaderBody(cell.col, sheet, cell.row, cell.style);
  switch (cell.kind) {
    case CellKind::kBlank:
      break;
    case CellKind::kInteger:
      PutU16(body, static_cast<uint16_t>(cell.integer));
      break;
    case CellKind::kFloat:
      PutF64(body, cell.number);
      break;
    case CellKind::kLabel:
      PutU8(body, cell.prefix);
      PutText(body, cell.text);
      break;
    case CellKind::kFormula:
      PutF64(body, cell.number);
      Append(body, cell.formula);
      break;
    case CellKind::kFormulaText:
      // The fixed pattern only says that the result is text. The text itself travels in the
      // formula-string record that CellRecord writes next.
      body.insert(body.end(), std::begin(kTextResult), std::end(kTextResult));
      Append(body, cell.formula);
      break;
  }
  return body;
}

// Repeats the prefix of the formula cell, so both records name the same column, sheet and row.
ByteVector FormulaStringBody(const Cell &cell, uint8_t sheet) {
  ByteVector body = CellHeaderBody(cell.col, sheet, cell.row, cell.style);
  PutU8(body, cell.prefix);
  PutText(body, cell.text);
  return body;
}

ByteVector StyleBody(uint8_t format, uint8_t alignment, uint8_t font, bool longForm,
                     uint8_t filler) {
  ByteVector body = {format, alignment, filler, filler, font, filler, filler, filler};
  if (longForm) {
    body.insert(body.end(), 4, filler);
  }
  return body;
}

// The byte order differs from the member order of Range: each sheet number follows its column
// here, while the struct has both sheets at the end.
ByteVector RangeBody(const Range &range) {
  ByteVector body;
  PutU16(body, 0);
  PutU8(body, range.firstCol);
  PutU8(body, range.sheet);
  PutU16(body, range.firstRow);
  PutU8(body, range.lastCol);
  PutU8(body, range.lastSheet);
  PutU16(body, range.lastRow);
  return body;
}

NotebookBuilder &NotebookBuilder::Header(uint16_t version) {
  longStyles_ = version == kVersionQpw6;
  PutU16(bytes_, kFileHeader);
  PutU16(bytes_, 2);
  PutU16(bytes_, version);
  return *this;
}

NotebookBuilder &NotebookBuilder::Record(uint16_t type, const ByteVector &body) {
  // The length field has 16 bits, so a body of 65536 bytes would be announced as 0.
  assert(body.size() <= 0xFFFF && "use LongRecord or RecordWithLength for longer bodies");
  return RecordWithLength(type, static_cast<uint16_t>(body.size()), body);
}

// Writes the whole body even when `length` disagrees with it, which lets a fixture state a length
// that is too short or too long.
NotebookBuilder &NotebookBuilder::RecordWithLength(uint16_t type, uint16_t length,
                                                   const ByteVector &body) {
  PutU16(bytes_, type);
  PutU16(bytes_, length);
  Append(bytes_, body);
  return *this;
}

NotebookBuilder &NotebookBuilder::Raw(const ByteVector &bytes) {
  Append(bytes_, bytes);
  return *this;
}

NotebookBuilder &NotebookBuilder::Eof() {
  return Record(kEndOfFile);
}

NotebookBuilder &NotebookBuilder::Trailer(uint16_t type, const ByteVector &body) {
  return Record(type, body);
}

// Affects only the styles written afterwards. A later Header call sets the size again from its
// version.
NotebookBuilder &NotebookBuilder::LongStyles(bool longForm) {
  longStyles_ = longForm;
  return *this;
}

NotebookBuilder &NotebookBuilder::Style(uint8_t format, uint8_t alignment, uint8_t font) {
  return Record(kStyle, StyleBody(format, alignment, font, longStyles_));
}

NotebookBuilder &NotebookBuilder::Font(uint8_t attributes, const ByteVector &rest) {
  ByteVector body = {0, 0, attributes};
  Append(body, rest);
  return Record(kFont, body);
}

NotebookBuilder &NotebookBuilder::CustomFormat(uint16_t id, const std::string &text) {
  ByteVector body;
  PutU16(body, id);
  PutText(body, text);
  return Record(kCustomFormat, body);
}

NotebookBuilder &NotebookBuilder::GraphName(const std::string &name) {
  ByteVector body;
  PutText(body, name);
  return Record(kGraphName, body);
}

// The body bytes count from 0 to 74. `lengthField` changes only the announced length, never the
// number of bytes written.
NotebookBuilder &NotebookBuilder::Record833(uint16_t lengthField) {
  ByteVector body(75);
  for (size_t i = 0; i < body.size(); ++i) {
    body[i] = static_cast<uint8_t>(i);
  }
  return RecordWithLength(kFixed833, lengthField, body);
}

NotebookBuilder &NotebookBuilder::GraphEnd(const ByteVector &embedded, uint16_t markLength) {
  Record(kGraphEnd, embedded);
  return Record(kGraphEndMark, ByteVector(markLength));
}

NotebookBuilder &NotebookBuilder::SheetBegin(uint8_t index, const ByteVector &rest) {
  ByteVector body = {index};
  Append(body, rest);
  return Record(kSheetBegin, body);
}

NotebookBuilder &NotebookBuilder::SheetName(const std::string &name) {
  ByteVector body;
  PutText(body, name);
  return Record(kSheetName, body);
}

// Takes 6 bytes per entry, with a zero word between column and row. An empty list still writes the
// record, with length 0.
NotebookBuilder &NotebookBuilder::Dimensions(const std::vector<CellRef> &entries) {
  ByteVector body;
  for (const CellRef &ref : entries) {
    PutU16(body, ref.col);
    PutU16(body, 0);
    PutU16(body, ref.row);
  }
  return Record(kDimensions, body);
}

NotebookBuilder &NotebookBuilder::DefaultWidth(int16_t width) {
  ByteVector body;
  PutU16(body, static_cast<uint16_t>(width));
  return Record(kDefaultWidth, body);
}

NotebookBuilder &NotebookBuilder::ColumnWidth(uint16_t col, uint16_t width) {
  ByteVector body;
  PutU16(body, col);
  PutU16(body, width);
  return Record(kColumnWidth, body);
}

// Writes its header by hand because Record asserts that a body fits the length field. For 70000
// bytes the field says 70000 - 65536 = 4464, while all 70000 zeros follow.
NotebookBuilder &NotebookBuilder::LongRecord(size_t bodyLength) {
  PutU16(bytes_, kLong);
  PutU16(bytes_, static_cast<uint32_t>(bodyLength & 0xFFFFu));
  bytes_.insert(bytes_.end(), bodyLength, 0);
  return Record(kAfterLong);
}

NotebookBuilder &NotebookBuilder::SheetEnd() {
  return Record(kSheetEnd);
}

// A text formula takes two records, the cell first and its string directly after it; other kinds
// take one.
NotebookBuilder &NotebookBuilder::CellRecord(const Cell &cell, uint8_t sheet) {
  Record(CellRecordType(cell.kind), CellBody(cell, sheet));
  if (cell.kind == CellKind::kFormulaText) {
    Record(kFormulaString, FormulaStringBody(cell, sheet));
  }
  return *this;
}

NotebookBuilder &NotebookBuilder::RangeRecord(uint16_t type, const Range &range) {
  return Record(type, RangeBody(range));
}

NotebookBuilder &NotebookBuilder::SeriesCount(uint16_t count) {
  ByteVector body;
  PutU16(body, count);
  return Record(kSeriesCount, body);
}

NotebookBuilder &NotebookBuilder::NextSeries() {
  return Record(kNextSeries);
}

NotebookBuilder &NotebookBuilder::LegendText(const std::string &text) {
  ByteVector body;
  PutText(body, text);
  return Record(kLegendText, body);
}

// `data` goes out as it stands, so it must already be compressed, as SettingsDataBody returns it.
NotebookBuilder &NotebookBuilder::GraphSettings(const ByteVector &data) {
  Record(kGraphSettings);
  return Record(kSettingsData, data);
}

NotebookBuilder &NotebookBuilder::AddSheet(const Sheet &sheet) {
  SheetBegin(sheet.index);
  if (!sheet.name.empty()) {
    SheetName(sheet.name);
  }
  if (sheet.defaultWidth) {
    DefaultWidth(*sheet.defaultWidth);
  }
  for (const auto &[col, width] : sheet.widths) {
    ColumnWidth(col, width);
  }
  // An explicit empty list differs from an absent one: it writes an empty body even when the sheet
  // has cells.
  Dimensions(sheet.dimensions ? *sheet.dimensions : DefaultDimensions(sheet.cells));
  // Sorts a copy, as the sheet is const. Cells (1, 0), (0, 5), (0, 2) come out as (0, 2), (0, 5),
  // (1, 0). The sort is stable, so two cells at the same place are both written, in the order
  // given.
  std::vector<Cell> cells = sheet.cells;
  std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
    return a.col != b.col ? a.col < b.col : a.row < b.row;
  });
  for (const Cell &cell : cells) {
    // The sheet index is also the sheet byte of each cell, so cells and their sheet-begin record
    // agree.
    CellRecord(cell, sheet.index);
  }
  return SheetEnd();
}

NotebookBuilder &NotebookBuilder::AddGraph(const Graph &graph) {
  GraphName(graph.name);
  if (graph.categories) {
    RangeRecord(kCategoryLabels, *graph.categories);
  }
  if (graph.legends) {
    RangeRecord(kLegendLabels, *graph.legends);
  }
  // The count comes from the list itself, so it matches the ranges that follow for up to 65535
  // series. An empty list gives a count of 0 and no ranges.
  SeriesCount(static_cast<uint16_t>(graph.series.size()));
  for (size_t i = 0; i < graph.series.size(); ++i) {
    // The separator goes between series, not after the last: three series have two. A legend text
    // stays between its own range and the next separator.
    if (i > 0) {
      NextSeries();
    }
    RangeRecord(kSeriesRange, graph.series[i].range);
    if (!graph.series[i].legend.empty()) {
      LegendText(graph.series[i].legend);
    }
  }
  // Tests for presence, not content: settings that are present but empty still write both records,
  // the second with an empty body.
  if (graph.settings) {
    GraphSettings(*graph.settings);
  }
  return GraphEnd();
}

}  // namespace qpwb
