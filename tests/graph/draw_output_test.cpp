/*
 * Checks the routines that turn pen, brush, font, shape, text and marker requests into host calls.
 * Each test drives them on a fresh DrawSession, takes the recorded trace and compares it in one or
 * both of two forms: the raw body as hex, which pins byte layout and reserved fields, and the
 * brief line built by Stream, which pins the decoded values. The setters change the state block
 * without sending, so the order of setters and sends decides what each line contains.
 */
#include "graph/draw_output.h"

#include <gtest/gtest.h>

#include <string>

#include "core/byte_order.h"
#include "draw_fixture.h"

namespace qpwtest {
namespace {

using qpw::Box;

// The "hex" field of a trace line.
std::string HexOf(const std::string &line) {
  // The 7 skips the opening "hex":" and the 9 also drops the final quote and brace. An empty body
  // gives "", while a line without the field gives "?", so the two cannot be confused.
  const size_t at = line.find(R"("hex":")");
  return at == std::string::npos ? "?" : line.substr(at + 7, line.size() - at - 9);
}

std::string HexText(const std::string &text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Through unsigned char, bytes from 0x80 up stay positive and index the digit table correctly.
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// Only the five sends leave a line; the setters in between leave none.
TEST(DrawOutput, AttributeBodies) {
  DrawSession s({});
  FilterState *st = s.state();
  qpw::SendOutlinePen(1, st);
  qpw::SetPenWidth(5, st);
  qpw::SetPenStyle(3, st);
  qpw::SetPenColour(0x123456, st);
  qpw::SendPen(st);
  qpw::SetBrushStyle(QPW_BRUSH_HATCHED, st);
  qpw::SetBrushColour(0x00FF00, st);
  qpw::SetBrushHatch(3, st);
  qpw::SendBrush(st);
  qpw::SetFontHeight(50, st);
  qpw::SetFontEscapement(900, st);
  qpw::SendFont(st);
  qpw::SendHatchBackground(QPW_HATCH_BACKGROUND_BEGIN, st);
  const Lines lines = s.Take();
  ASSERT_EQ(lines.size(), 5u);
  // Reserved fields stay 0; the second pen differs only where it was changed.
  EXPECT_EQ(HexOf(lines[0]), "000001000100000000000002");
  // Fields are little-endian: width 5 appears twice as 0500, and colour 0x123456 becomes 56341200.
  EXPECT_EQ(HexOf(lines[1]), "030005000500000056341200");
  EXPECT_EQ(HexOf(lines[2]),
            "02000000"
            "00ff0000"
            "0300"
            "0000");
  // Height 50 is 3200 and escapement 900 is 8403. Weight 400 (9001), family 16 (10) and the face
  // come from DefaultGraph; the 54 zeros are 27 bytes that fill the name up to 32.
  EXPECT_EQ(HexOf(lines[3]),
            "3200"
            "0000"
            "8403"
            "0000"
            "9001"
            "00000000000000"
            "10" +
                HexText("Arial") + std::string(54, '0'));
  EXPECT_EQ(Brief(lines[3]), Stream().Font(50, 900).lines()[0]);
  EXPECT_EQ(HexOf(lines[4]), "0200");
  EXPECT_EQ(Brief(lines[4]), Stream().Hatch(2).lines()[0]);
}

// Eleven calls give thirteen lines, because SendPolygon alone sends three.
TEST(DrawOutput, CommandBodies) {
  DrawSession s({});
  FilterState *st = s.state();
  // Negative values check the sign handling: -1 is ffff and -400 is 70fe, while 300 is 2c01.
  qpw::SendLine(-1, 2, 300, -400, st);
  qpw::SendRectangle(Box{1, 2, 3, 4}, st);
  qpw::SendEllipse(Box{1, 2, 3, 4}, st);
  const qpw::Point16 points[] = {{1, 2}, {-3, 4}, {5, 6}};
  qpw::SendPolygon(points, 3, st);
  // The bottom 46 is 40 + 5 + 1, the box that Stream::Side builds for thickness 5, so these five
  // path calls can be compared with one Side below.
  qpw::SendPathBegin(Box{10, 20, 30, 46}, st);
  qpw::SendArcOp(QPW_OP_ARC, Box{10, 20, 30, 40}, 1800, 2500, st);
  qpw::SendArcOp(QPW_OP_ARC_REVERSE, Box{10, 25, 30, 45}, 2500, 1800, st);
  qpw::SendPathEnd(st);
  qpw::SendPathDraw(st);
  qpw::SendArcOp(QPW_OP_PIE_SLICE, Box{10, 20, 30, 40}, 0, 900, st);
  qpw::SendPieLabel(Box{8, 18, 32, 42}, 450, 24, "(25.0%)", 7, st);
  const Lines lines = s.Take();
  const std::string expected[] = {
      "ffff02002c0170fe",
      "0100020003000400",
      "0100020003000400",
      "02000300",
      "01000200fdff040005000600",
      "",
      "0c000a0014001e002e000000",
      "0a0014001e0028000807c409",
      "0a0019001e002d00c4090807",
      "",
      "0300",
      "0a0014001e00280000008403",
      "080012002000"
      "2a00"
      "c201"
      "0000"
      "1800"
      "0700" +
          HexText("(25.0%)"),
  };
  // Stops the test on a wrong count, before the loop indexes expected by line number.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(HexOf(lines[i]), expected[i]) << lines[i];
  }
  Lines brief;
  for (const std::string &line : lines) {
    brief.push_back(Brief(line));
  }
  // The same lines again in decoded form, which also ties the lengths Stream computes to real
  // bodies.
  const Stream want = Stream()
                          .Line(-1, 2, 300, -400)
                          .Rect(1, 2, 3, 4)
                          .Ellipse(1, 2, 3, 4)
                          .Polygon({{1, 2}, {-3, 4}, {5, 6}})
                          .Side(10, 20, 30, 40, 5, 1800, 2500)
                          .PieSlice(10, 20, 30, 40, 0, 900)
                          .PieLabel(8, 18, 32, 42, 450, 24, "(25.0%)");
  EXPECT_EQ(brief, want.lines());
}

// The anchor is set once and serves all the calls. Four calls give three lines, because the empty
// text returns 0 and sends nothing.
TEST(DrawText, SendsTheAnchorAndTheCountedBytes) {
  DrawSession s({});
  FilterState *st = s.state();
  qpw::SetTextAnchor(250, 400, 6, st);
  EXPECT_EQ(qpw::DrawText("AB", 16, st), 2);
  EXPECT_EQ(qpw::GetU16(st->textAnchor, QPW_OPTEXT_LENGTH), 2);
  // The NUL follows the text in the body but is not counted.
  EXPECT_EQ(st->textScratch[QPW_OPTEXT_TEXT + 2], 0);
  EXPECT_EQ(qpw::DrawText("", 16, st), 0);
  EXPECT_EQ(qpw::GetU16(st->textAnchor, QPW_OPTEXT_LENGTH), 0);
  // Never more than the capacity given, nor more than the body holds.
  EXPECT_EQ(qpw::DrawText("ABCDEFGH", 3, st), 3);
  const std::string longText(300, 'x');
  // The capacity of 300 does not help: the body limit cuts the text to the 243 characters expected
  // below.
  EXPECT_EQ(qpw::DrawText(longText.c_str(), longText.size(), st), qpw::kMaxDrawTextLength);
  const Lines lines = s.Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(HexOf(lines[0]), "fa00900106000200" + HexText("AB"));
  EXPECT_EQ(Brief(lines[0]), Stream().Text(250, 400, 6, "AB").lines()[0]);
  EXPECT_EQ(Brief(lines[1]), Stream().Text(250, 400, 6, "ABC").lines()[0]);
  EXPECT_EQ(Brief(lines[2]), Stream().Text(250, 400, 6, std::string(243, 'x')).lines()[0]);
}

// style and fillPattern are the inputs; brushStyle and hatch are the values expected in the brush
// line, and symbol holds the shape lines after it.
struct MarkerCase {
  uint16_t style;
  uint16_t fillPattern;
  int brushStyle;
  int hatch;
  Lines symbol;
};

TEST(DrawMarker, EveryStyle) {
  // Box (10, 20) to (30, 40): mx 20, my 30. Series 1: edge 0x0000FF, fill
  // 0x00FF00. The caller leaves brush style 2, hatch 0, pen width 2.
  const Lines square = Stream().Rect(10, 20, 30, 40).lines();
  // y grows downwards, so the point at y 40 is the lower tip.
  const Lines down = Stream().Polygon({{20, 40}, {30, 20}, {10, 20}}).lines();
  const Lines up = Stream().Polygon({{20, 20}, {30, 40}, {10, 40}}).lines();
  const Lines circle = Stream().Ellipse(10, 20, 30, 40).lines();
  const Lines plus = Stream().Line(10, 30, 30, 30).Line(20, 20, 20, 40).lines();
  const Lines plusBox =
      Stream().Line(10, 30, 30, 30).Line(20, 20, 20, 40).Rect(10, 20, 30, 40).lines();
  const Lines cross = Stream().Line(10, 20, 30, 40).Line(30, 20, 10, 40).lines();
  // The rectangle has left and right swapped, 30 before 10, and the comparison requires exactly
  // that order.
  const Lines crossBox =
      Stream().Line(10, 20, 30, 40).Line(30, 20, 10, 40).Rect(30, 20, 10, 40).lines();
  // The points go left to right along both edges, so the sides cross in the middle.
  const Lines hourglass = Stream().Polygon({{10, 20}, {30, 20}, {10, 40}, {30, 40}}).lines();
  const MarkerCase cases[] = {
      {0, 154, 0, 0, square},
      {1, 154, 1, 0, square},
      {2, 154, 0, 0, down},
      {3, 154, 1, 0, down},
      {4, 154, 0, 0, circle},
      {5, 154, 1, 0, circle},
      {6, 154, 0, 0, up},
      {7, 154, 1, 0, up},
      {8, 154, 1, 0, plus},
      {9, 154, 1, 0, plusBox},
      {10, 154, 1, 0, cross},
      {11, 154, 1, 0, crossBox},
      {12, 154, 1, 0, hourglass},
      {13, 154, 0, 0, hourglass},
      {14, 154, 1, 0, Stream().Line(20, 20, 20, 40).lines()},
      {15, 154, 1, 0, Stream().Line(10, 30, 30, 30).lines()},
      // Past the table: a circle with the brush style the caller left.
      {20, 154, 2, 0, circle},
      {999, 154, 2, 0, circle},
      // A fill pattern other than 154 hatches whatever the symbol.
      {20, 7, 2, 1, circle},
      {0, 7, 2, 1, square},
      {3, 11, 2, 5, down},
  };
  // A new session for each case keeps brush and pen settings from leaking into the next.
  for (const MarkerCase &c : cases) {
    DrawSession s({});
    FilterState *st = s.state();
    s.graph().series[1].edgeColour = 0x0000FF;
    s.graph().series[1].fillColour = 0x00FF00;
    s.graph().series[1].fillPattern = c.fillPattern;
    // Values the marker may or may not replace: width 2 must survive into every pen line, and
    // brush style 2 shows through for styles 20 and 999.
    qpw::SetBrushStyle(QPW_BRUSH_HATCHED, st);
    qpw::SetPenWidth(2, st);
    qpw::DrawMarker(Box{10, 20, 30, 40}, c.style, 1, st);
    // One pen and one brush line must come before the symbol, both in the colours of series 1.
    Lines expected = Stream().Pen(0, 2, 0x0000FF).Brush(c.brushStyle, 0x00FF00, c.hatch).lines();
    expected.insert(expected.end(), c.symbol.begin(), c.symbol.end());
    EXPECT_EQ(s.TakeBrief(), expected) << "style " << c.style << " pattern " << c.fillPattern;
  }
}

}  // namespace
}  // namespace qpwtest
