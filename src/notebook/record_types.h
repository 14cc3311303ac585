// The record types of a notebook that the library acts on. A record is a u16
// type, a u16 body length and the body, little-endian; records of any type not
// named here are skipped by their length.
#pragma once

#include <cstdint>

namespace qpw {

// Framing of a record: the type and length words before the body.
constexpr uint32_t kRecordHeaderSize = 4;

constexpr uint16_t kRecFileHeader = 0;        // version word; always the first record
constexpr uint16_t kRecEndOfFile = 1;         // ends the search for a sheet's first cell
constexpr uint16_t kRecBlankCell = 12;        // a cell without a value
constexpr uint16_t kRecIntegerCell = 13;      // cell with an integer value
constexpr uint16_t kRecFloatCell = 14;        // cell with a floating-point value
constexpr uint16_t kRecLabelCell = 15;        // cell with a text
constexpr uint16_t kRecFormulaCell = 16;      // cached result of a formula
constexpr uint16_t kRecFormulaString = 51;    // text result of the formula cell before it
constexpr uint16_t kRecRefused = 75;          // before the first sheet, the open is refused
constexpr uint16_t kRecDimensions = 150;      // used extent of a sheet
constexpr uint16_t kRecSheetBegin = 202;      // starts a sheet; first body byte is its index
constexpr uint16_t kRecSheetEnd = 203;        // ends a sheet's cell records
constexpr uint16_t kRecSheetName = 204;       // name of a sheet
constexpr uint16_t kRecStyle = 206;           // one entry of the style table
constexpr uint16_t kRecFont = 207;            // a font; its attribute byte is used
constexpr uint16_t kRecDefaultWidth = 212;    // default column width
constexpr uint16_t kRecColumnWidth = 216;     // width of one column
constexpr uint16_t kRecCustomFormat = 230;    // a user-defined number format
constexpr uint16_t kRecGraphName = 601;       // starts a graph definition; body is its name
constexpr uint16_t kRecCategoryLabels = 703;  // cell range of the category labels
constexpr uint16_t kRecLegendLabels = 705;    // cell range of the legend labels
constexpr uint16_t kRecSeriesCount = 706;     // number of series
constexpr uint16_t kRecNextSeries = 708;      // moves to the next series
constexpr uint16_t kRecSeriesRange = 710;     // cell range of one series
constexpr uint16_t kRecLegendText = 712;      // legend text of the current series
constexpr uint16_t kRecGraphSettings = 717;   // announces the compressed graph settings
constexpr uint16_t kRecSettingsData = 730;    // compressed settings, after a 717 record
constexpr uint16_t kRecGraphEnd = 799;        // ends a graph definition; length unused
constexpr uint16_t kRecAfterLong = 802;       // always follows a long record
constexpr uint16_t kRecGraphEndMark = 804;    // with length 0, 16 or 32 ends a 799 scan
constexpr uint16_t kRecFixedLength = 833;     // body always kFixedLengthBody bytes
constexpr uint16_t kRecLong = 907;            // length field is the body length mod 65536
constexpr uint16_t kRecEof = 65535;           // the type the reader returns at end of file

// The body length of a kRecFixedLength record, whatever its length field says.
constexpr uint16_t kFixedLengthBody = 75;

// The trailer records: the first of them after the sheets ends the sheet area.
// Types 402, 408, 410, 411 and 413 are not trailers.
constexpr bool IsTrailerRecord(uint16_t type) {
  switch (type) {
    case 401:
    case 403:
    case 404:
    case 405:
    case 406:
    case 407:
    case 409:
    case 412:
    case 414:
      return true;
    default:
      return false;
  }
}

// A cell record of a sheet (types 12 to 16).
constexpr bool IsCellRecord(uint16_t type) {
  return type >= kRecBlankCell && type <= kRecFormulaCell;
}

}  // namespace qpw
