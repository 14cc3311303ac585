/*
 * Checks the JSON line that FormatTraceLine writes for a recorded host call. Each test builds a
 * HostCall from an id, arguments, a raw record and text bytes, then compares the whole line, so
 * field order and number spelling count as much as the values. Records are laid out byte by byte,
 * low byte first, and come back twice: as decoded fields and as plain hex. Shortened bodies and
 * unknown codes show which fields are left out.
 */
#include "host/write/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace qpwhost {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string &s) {
  return Bytes(s.begin(), s.end());
}

// Arguments are stored by position, so the list must not be longer than call.args has room for.
// The answer and result keep their initial values; a test that needs them sets them afterwards.
HostCall Make(int32_t id, std::vector<uint32_t> args = {}, Bytes record = {}, Bytes text = {}) {
  HostCall call;
  call.id = id;
  for (size_t i = 0; i < args.size(); ++i) {
    call.args[i] = args[i];
  }
  call.record = std::move(record);
  call.text = std::move(text);
  return call;
}

// Builds a record whose fixed fields must agree with kCellPrefix, so change both together. Just
// the low byte of kind is stored, and value must fit in the space from QPW_CELL_VALUE to the end
// of the cell.
Bytes DataCell(uint16_t kind, const Bytes &value) {
  Bytes cell(QPW_DATA_CELL_SIZE, 0);
  cell[0] = 32;
  cell[2] = static_cast<uint8_t>(kind);
  cell[4] = 6;                                      // display type
  // Low byte first, these three bytes make 2171392, the decimal number the trace line shows.
  cell[8] = 0x00, cell[9] = 0x22, cell[10] = 0x21;  // flags 0x212200
  cell[12] = 0x50, cell[13] = 0x06;                 // precision 1616
  cell[14] = 1;                                     // alignment
  cell[16] = 5;                                     // attributes
  std::memcpy(cell.data() + QPW_CELL_VALUE, value.data(), value.size());
  return cell;
}

// Copies the bits instead of converting, so the sign of -0.0 survives. The byte order is that of
// the machine running the test.
Bytes DoubleBytes(double value) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// A printf format whose one %d is the cell's kind. The closing brace is missing on purpose:
// CellLine appends the value, the hex and the brace.
const char kCellPrefix[] =
    R"({"fn":"EmitDataCell","kind":%d,"displayType":6,"flags":2171392,"precision":1616,)"
    R"("alignment":1,"attributes":5)";

// The value is a complete JSON field with its leading comma, or empty when the line must have
// none. The hex is worked out here from the same bytes the call carries, two lower-case digits a
// byte with the high half first.
std::string CellLine(int kind, const std::string &value, const Bytes &cell) {
  char prefix[256];
  std::snprintf(prefix, sizeof prefix, kCellPrefix, kind);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : cell) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return prefix + value + R"(,"hex":")" + hex + "\"}";
}

TEST(Trace, RoutinesWithoutRecords) {
  HostCall query = Make(SO_QUERY_HOST, {1});
  // One 32-bit answer carries two numbers: the low half is first, 2, and the high half is last,
  // 0xFF or 255.
  query.answer = 0x00FF0002;
  HostCall pause = Make(SO_EMIT_BREAK, {4, 0});
  // Same arguments as the plain EmitBreak case, so the two lines differ in "ret" alone.
  pause.result = 1;
  struct Case {
    HostCall call;
    const char *line;
  };
  const Case cases[] = {
      {Make(SO_SET_SECTION_TYPE, {6}), R"({"fn":"SetSectionType","type":6})"},
      {Make(SO_BEGIN_COLUMNS), R"({"fn":"BeginColumns"})"},
      {Make(SO_END_COLUMNS), R"({"fn":"EndColumns"})"},
      {Make(SO_BEGIN_PALETTE), R"({"fn":"BeginPalette"})"},
      {Make(SO_END_PALETTE), R"({"fn":"EndPalette"})"},
      {Make(SO_SET_DATE_ORIGIN, {2415019, 0}), R"({"fn":"SetDateOrigin","day":2415019})"},
      {query, R"({"fn":"QueryHost","question":1,"first":2,"last":255})"},
      {Make(SO_EMIT_BREAK, {4, 0}), R"({"fn":"EmitBreak","kind":4,"ret":0})"},
      {pause, R"({"fn":"EmitBreak","kind":4,"ret":1})"},
      {Make(SO_PALETTE_ENTRY, {255, 0, 128}), R"({"fn":"PaletteEntry","r":255,"g":0,"b":128})"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatTraceLine(c.call), c.line);
  }
}

TEST(Trace, TextsAreEscapedAndGivenAsHex) {
  struct Case {
    HostCall call;
    const char *line;
  };
  const Case cases[] = {
      {Make(SO_SET_SECTION_NAME, {}, {}, Text("Sheet A")),
       R"({"fn":"SetSectionName","name":"Sheet A","texthex":"53686565742041"})"},
      {Make(SO_SET_SECTION_NAME, {}, {}, Bytes{'"', '\\', 0x01, 0x1F, 0x7F, 0xE9, 0xFF}),
       R"({"fn":"SetSectionName","name":"\"\\\u0001\u001f)"
       "\x7f\xc3\xa9\xc3\xbf"
       R"(","texthex":"225c011f7fe9ff"})"},
      {Make(SO_EMIT_TEXT_CELL, {2, 1}, Bytes{6, 0, 2, 0, 3, 0}, Text("ab")),
       R"({"fn":"EmitTextCell","alignment":2,"attributes":3,"count":2,"more":1,"text":"ab",)"
       R"("texthex":"6162","hex":"060002000300"})"},
      {Make(SO_EMIT_TEXT_MORE, {0, 0}), R"({"fn":"EmitTextMore","count":0,"more":0,"text":"",)"
                                        R"("texthex":""})"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatTraceLine(c.call), c.line);
  }
}

TEST(Trace, DataCellValues) {
  struct Case {
    uint16_t kind;
    Bytes value;
    std::string field;
  };
  // Four 0xFF bytes read as a signed integer give -1. Doubles use short digits, so 0.1 stays 0.1.
  // JSON has no numbers for NaN and the infinities, so they are quoted words. An empty cell has no
  // value field even though its value bytes are set; they show up in the hex alone.
  const Case cases[] = {
      {QPW_CELL_INTEGER, {0xFF, 0xFF, 0xFF, 0xFF}, R"(,"value":-1)"},
      {QPW_CELL_FLOAT, DoubleBytes(2.75), R"(,"value":2.75)"},
      {QPW_CELL_FLOAT, DoubleBytes(0.1), R"(,"value":0.1)"},
      {QPW_CELL_FLOAT, DoubleBytes(1e21), R"(,"value":1e+21)"},
      {QPW_CELL_FLOAT, DoubleBytes(-0.0), R"(,"value":-0)"},
      {QPW_CELL_FLOAT, DoubleBytes(std::numeric_limits<double>::quiet_NaN()), R"(,"value":"nan")"},
      {QPW_CELL_FLOAT, DoubleBytes(std::numeric_limits<double>::infinity()), R"(,"value":"inf")"},
      {QPW_CELL_FLOAT, DoubleBytes(-std::numeric_limits<double>::infinity()), R"(,"value":"-inf")"},
      {QPW_CELL_EMPTY, {1, 2, 3, 4}, ""},
  };
  for (const Case &c : cases) {
    const Bytes cell = DataCell(c.kind, c.value);
    EXPECT_EQ(FormatTraceLine(Make(SO_EMIT_DATA_CELL, {}, cell)), CellLine(c.kind, c.field, cell));
  }
}

TEST(Trace, ColumnAndFrameRecords) {
  Bytes column(QPW_COLUMN_INFO_SIZE, 0);
  column[0] = 48;
  column[4] = 9;
  column[8] = 'I', column[9] = 'V';
  // Ten bytes are spelt out and 76 zeros stand for 38 more, which makes 48 in all. The text must
  // be adjusted if the record size changes.
  const std::string columnHex = "30000000090000004956" + std::string(76, '0');
  EXPECT_EQ(FormatTraceLine(Make(SO_EMIT_COLUMN, {}, column)),
            R"({"fn":"EmitColumn","width":9,"name":"IV","hex":")" + columnHex + "\"}");
  // Coordinates are signed 16-bit: 0x0C, 0xFE is 0xFE0C, or -500, and 0xB8, 0x0B is 0x0BB8, or
  // 3000. The bytes after the four coordinates appear in the hex alone.
  const Bytes frame = {20,  0, 0x0C, 0xFE, 0x0C, 0xFE, 0xB8, 0x0B, 0xD0, 0x07,
                       144, 0, 144,  0,    2,    0,    0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(FormatTraceLine(Make(SO_SET_DRAWING_FRAME, {}, frame)),
            R"({"fn":"SetDrawingFrame","left":-500,"top":-500,"right":3000,"bottom":2000,)"
            R"("hex":"14000cfe0cfeb80bd007900090000200ffffff00"})");
}

TEST(Trace, DrawOps) {
  struct Case {
    HostCall call;
    const char *line;
  };
  // The second argument is the body length and matches the bytes given. Bodies without a layout of
  // their own are listed as signed 16-bit words, so FF FF is -1. A half word at the end is left
  // out: three bytes of Text yield x but no y, and opcode 999 lists one argument, while the hex
  // still holds all three bytes.
  const Case cases[] = {
      {Make(SO_DRAW_OP, {QPW_OP_LINE, 8}, Bytes{1, 0, 0xFF, 0xFF, 3, 0, 4, 0}),
       R"({"fn":"DrawOp","opcode":773,"op":"Line","length":8,"args":[1,-1,3,4],)"
       R"("hex":"0100ffff03000400"})"},
      {Make(SO_DRAW_OP, {QPW_OP_POLYGON_END, 0}),
       R"({"fn":"DrawOp","opcode":776,"op":"PolygonEnd","length":0,"args":[],"hex":""})"},
      {Make(SO_DRAW_OP, {QPW_OP_TEXT, 10}, Bytes{10, 0, 20, 0, 6, 0, 2, 0, 'h', 'i'}),
       R"({"fn":"DrawOp","opcode":786,"op":"Text","length":10,"x":10,"y":20,"align":6,)"
       R"("text":"hi","hex":"0a001400060002006869"})"},
      {Make(SO_DRAW_OP, {QPW_OP_PIE_LABEL, 17},
            Bytes{1, 0, 2, 0, 3, 0, 4, 0, 0x84, 0x03, 0, 0, 24, 0, 1, 0, '%'}),
       R"({"fn":"DrawOp","opcode":801,"op":"PieLabel","length":17,"box":[1,2,3,4],)"
       R"("angle":900,"align":24,"text":"%","hex":"0100020003000400840300001800010025"})"},
      // A text body cut short: only the fields inside it, the text cut to the body.
      {Make(SO_DRAW_OP, {QPW_OP_TEXT, 9}, Bytes{10, 0, 20, 0, 6, 0, 5, 0, 'h'}),
       R"({"fn":"DrawOp","opcode":786,"op":"Text","length":9,"x":10,"y":20,"align":6,)"
       R"("text":"h","hex":"0a0014000600050068"})"},
      {Make(SO_DRAW_OP, {QPW_OP_TEXT, 3}, Bytes{10, 0, 20}),
       R"({"fn":"DrawOp","opcode":786,"op":"Text","length":3,"x":10,"hex":"0a0014"})"},
      {Make(SO_DRAW_OP, {999, 3}, Bytes{1, 0, 2}),
       R"({"fn":"DrawOp","opcode":999,"op":"Unknown","length":3,"args":[1],"hex":"010002"})"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatTraceLine(c.call), c.line);
  }
}

TEST(Trace, DrawAttrs) {
  Bytes font(50, 0);
  font[0] = 50;
  // 0x0384 is 900, the escapement expected below.
  font[4] = 0x84, font[5] = 0x03;
  std::memcpy(font.data() + 18, "Arial", 5);
  // Eight bytes, ten zero bytes, the five letters of the face at offset 18 and 27 zero bytes add
  // up to the 50 of the record.
  const std::string fontHex =
      "3200000084030000" + std::string(20, '0') + "417269616c" + std::string(54, '0');
  struct Case {
    HostCall call;
    std::string line;
  };
  // The pen's last four bytes are its colour, 0x02000000 or 33554432. Cut to four bytes, the same
  // pen still gives style and width but no colour field. Kind 300 has no known layout, so just its
  // length and hex remain.
  const Case cases[] = {
      {Make(SO_DRAW_ATTR, {QPW_ATTR_PEN, 12}, Bytes{0, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 2}),
       R"({"fn":"DrawAttr","kind":257,"attr":"Pen","length":12,"style":0,"width":5,)"
       R"("colour":33554432,"hex":"000005000500000000000002"})"},
      {Make(SO_DRAW_ATTR, {QPW_ATTR_BRUSH, 12}, Bytes{2, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0, 0, 0}),
       R"({"fn":"DrawAttr","kind":258,"attr":"Brush","length":12,"style":2,"colour":255,)"
       R"("hatch":1,"hex":"02000000ff00000001000000"})"},
      {Make(SO_DRAW_ATTR, {QPW_ATTR_FONT, 50}, font),
       R"({"fn":"DrawAttr","kind":256,"attr":"Font","length":50,"height":50,"escapement":900,)"
       R"("face":"Arial","hex":")" +
           fontHex + "\"}"},
      {Make(SO_DRAW_ATTR, {QPW_ATTR_HATCH_BACKGROUND, 2}, Bytes{2, 0}),
       R"({"fn":"DrawAttr","kind":263,"attr":"HatchBackground","length":2,"value":2,"hex":"0200"})"},
      {Make(SO_DRAW_ATTR, {QPW_ATTR_PEN, 4}, Bytes{0, 0, 5, 0}),
       R"({"fn":"DrawAttr","kind":257,"attr":"Pen","length":4,"style":0,"width":5,"hex":"00000500"})"},
      {Make(SO_DRAW_ATTR, {300, 0}),
       R"({"fn":"DrawAttr","kind":300,"attr":"Unknown","length":0,"hex":""})"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatTraceLine(c.call), c.line);
  }
}

}  // namespace
}  // namespace qpwhost
