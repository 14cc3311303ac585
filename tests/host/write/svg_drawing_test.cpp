/*
 * Feeds hand-made routine calls through DrawingOf and checks the Drawing that comes out, mostly
 * without writing any SVG. Attribute calls change a current state, and a figure takes a copy of
 * that state when it is completed, so the order of calls in each list is part of the test.
 * Polygons and paths are gathered over several calls and count as one figure. Several tests pass
 * bodies that are too short, miscounted or out of place, to pin down what is then ignored and what
 * is kept.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/model/drawing.h"
#include "host/write/svg_output.h"
#include "svg_calls.h"

namespace qpwhost {
namespace {

using namespace svgtest;

TEST(SvgDrawing, PaletteAndFrame) {
  // The negative corners show that the 16-bit words are read back as signed: -600 is stored as
  // 0xFDA8 and would otherwise come out as 64936.
  Drawing d = DrawingOf({Call(SO_BEGIN_PALETTE), Call(SO_PALETTE_ENTRY, {255, 128, 0}),
                         Call(SO_END_PALETTE), Frame(-600, -500, 3100, 2200)});
  ASSERT_EQ(d.palette.size(), 1u);
  EXPECT_EQ(d.palette[0].r, 255);
  EXPECT_EQ(d.palette[0].g, 128);
  EXPECT_EQ(d.palette[0].b, 0);
  EXPECT_TRUE(d.hasFrame);
  EXPECT_EQ(d.frame.left, -600);
  EXPECT_EQ(d.frame.top, -500);
  EXPECT_EQ(d.frame.right, 3100);
  EXPECT_EQ(d.frame.bottom, 2200);
  EXPECT_EQ(d.frame.unitsX, 144);
  EXPECT_EQ(d.frame.mode, 2);
  EXPECT_EQ(d.frame.background, 0xFFFFFFu);
}

// The attributes are changed between the rectangle and the line. The rectangle must still show the
// old pen, font and hatch background, which holds only if each figure has its own copy of the
// state instead of a reference to the current one.
TEST(SvgDrawing, EachFigureKeepsTheAttributesInForce) {
  Drawing d = DrawingOf(
      {Attr(QPW_ATTR_FONT, FontBody(50, 0, "Arial")),
       Attr(QPW_ATTR_PEN, PenBody(0, 5, QPW_COLOUR_BLACK)),
       Attr(QPW_ATTR_BRUSH, BrushBody(2, 0x00FF00, 3)), Attr(QPW_ATTR_HATCH_BACKGROUND, Words({2})),
       Op(QPW_OP_RECTANGLE, Words({1, 2, 3, 4})), Attr(QPW_ATTR_HATCH_BACKGROUND, Words({1})),
       Attr(QPW_ATTR_PEN, PenBody(2, 2, 0x0000FF)),
       Attr(QPW_ATTR_FONT, FontBody(-40, 900, "Times")), Op(QPW_OP_LINE, Words({5, 6, 7, 8})),
       Call(SO_EMIT_BREAK, {QPW_BREAK_DRAWING, 0})});
  // The count must hold before the figures are indexed below, hence ASSERT and not EXPECT.
  ASSERT_EQ(d.figures.size(), 2u);
  const Figure &rect = d.figures[0];
  EXPECT_EQ(rect.kind, FigureKind::kRectangle);
  EXPECT_EQ(rect.box.x1, 1);
  EXPECT_EQ(rect.box.y2, 4);
  EXPECT_EQ(rect.state.pen.widthX, 5);
  EXPECT_EQ(rect.state.pen.colour, QPW_COLOUR_BLACK);
  EXPECT_EQ(rect.state.brush.style, 2);
  EXPECT_EQ(rect.state.brush.colour, 0x00FF00u);
  EXPECT_EQ(rect.state.brush.hatch, 3);
  EXPECT_EQ(rect.state.hatchBackground, 2);
  EXPECT_EQ(rect.state.font.height, 50);
  EXPECT_EQ(rect.state.font.weight, 400);
  EXPECT_EQ(rect.state.font.pitchAndFamily, 16);
  EXPECT_EQ(rect.state.font.face, "Arial");
  const Figure &line = d.figures[1];
  EXPECT_EQ(line.kind, FigureKind::kLine);
  EXPECT_EQ(line.state.pen.style, 2);
  EXPECT_EQ(line.state.pen.colour, 0x0000FFu);
  // No brush is set after the rectangle, so the line inherits hatch 3 from before it.
  EXPECT_EQ(line.state.brush.hatch, 3);
  EXPECT_EQ(line.state.hatchBackground, 1);
  EXPECT_EQ(line.state.font.height, -40);
  EXPECT_EQ(line.state.font.escapement, 900);
  EXPECT_EQ(line.state.font.face, "Times");
  // The drawing break at the end of the list sets this; a break with another argument does not, as
  // OtherCallsChangeNothing shows.
  EXPECT_TRUE(d.complete);
}

// With no attribute call at all, a figure reports background mode 1, the value that draws a hatch
// without a filled ground.
TEST(SvgDrawing, HatchBackgroundStartsTransparent) {
  Drawing d = DrawingOf({Op(QPW_OP_ELLIPSE, Words({0, 0, 1, 1}))});
  ASSERT_EQ(d.figures.size(), 1u);
  EXPECT_EQ(d.figures[0].state.hatchBackground, 1);
}

// An attribute body that ends early changes only the fields it reaches, and the others keep their
// former values. A figure whose fixed part is incomplete is dropped as a whole: the rectangle has
// three words of four, the second text three of four and the pie slice five of six.
TEST(SvgDrawing, ShortBodiesAreReadOnlyAsFarAsTheyReach) {
  // Four bytes replace style 0 by 1 and width x 3 by 9; width y and the colour must survive from
  // the full pen sent before.
  Bytes shortPen = Words({1, 9});  // style and width x only
  // These ten bytes run from the height to the weight.
  Bytes shortFont = Words({70, 0, 0, 0, 700});
  // Seven zero bytes and the 16 bring the body to 18 bytes, where the face name starts. Three
  // letters follow with no terminating zero, so the reader has to stop at the end of the body.
  shortFont.insert(shortFont.end(), {0, 0, 0, 0, 0, 0, 0, 16, 'V', 'e', 'r'});  // face cut off
  Drawing d = DrawingOf({Attr(QPW_ATTR_PEN, PenBody(0, 3, 0x123456)), Attr(QPW_ATTR_PEN, shortPen),
                         Attr(QPW_ATTR_FONT, shortFont),
                         Op(QPW_OP_RECTANGLE, Words({1, 2, 3})),  // too short: no figure
                         Op(QPW_OP_ELLIPSE, Words({1, 2, 3, 4})),
                         Op(QPW_OP_TEXT, TextBody(0, 0, 0, "abcdef")),
                         Op(QPW_OP_TEXT, Words({0, 0, 0})),  // header cut short
                         Op(QPW_OP_PIE_SLICE, Words({0, 0, 10, 10, 0}))});
  // Only the ellipse and the complete text are left of the five drawing commands.
  ASSERT_EQ(d.figures.size(), 2u);
  const Figure &e = d.figures[0];
  EXPECT_EQ(e.kind, FigureKind::kEllipse);
  EXPECT_EQ(e.state.pen.style, 1);
  EXPECT_EQ(e.state.pen.widthX, 9);
  EXPECT_EQ(e.state.pen.widthY, 3);
  EXPECT_EQ(e.state.pen.colour, 0x123456u);
  EXPECT_EQ(e.state.font.height, 70);
  EXPECT_EQ(e.state.font.weight, 700);
  EXPECT_EQ(e.state.font.face, "Ver");
  EXPECT_EQ(d.figures[1].kind, FigureKind::kText);
}

// The text is as long as the smaller of two numbers, the count in the header and the bytes left in
// the body. A count of 200 over 5 bytes gives all of "Hello"; a count of 2 over 4 bytes gives
// "We".
TEST(SvgDrawing, TextTakesItsCountedBytesWithinTheBody) {
  Bytes body = TextBody(10, 20, 24, "Hello");
  // Only the low byte of the count is replaced; its high byte is already 0, so the count reads as
  // exactly 200.
  body[QPW_OPTEXT_LENGTH] = 200;  // counts more than the body holds
  Bytes label = PieLabelBody({0, 0, 100, 100}, 450, 24, "West");
  label[QPW_PIE_LABEL_LENGTH] = 2;
  Drawing d = DrawingOf({Op(QPW_OP_TEXT, body), Op(QPW_OP_PIE_LABEL, label)});
  ASSERT_EQ(d.figures.size(), 2u);
  EXPECT_EQ(std::string(d.figures[0].text.begin(), d.figures[0].text.end()), "Hello");
  EXPECT_EQ(d.figures[0].anchor.x, 10);
  EXPECT_EQ(d.figures[0].anchor.y, 20);
  EXPECT_EQ(d.figures[0].align, 24);
  EXPECT_EQ(std::string(d.figures[1].text.begin(), d.figures[1].text.end()), "We");
  // The angle of a pie label is kept in the same field as the first angle of an arc or slice.
  EXPECT_EQ(d.figures[1].first, 450);
  EXPECT_EQ(d.figures[1].box.x2, 100);
}

// The begin command announces fill mode 2 and three points. The nine words that follow hold four
// whole points and one odd word, of which the first three points are kept. Points and an end that
// come before any begin leave no figure.
TEST(SvgDrawing, PolygonKeepsTheCountedPoints) {
  Drawing d = DrawingOf({Op(QPW_OP_POLYGON_POINTS, Words({9, 9})),  // no polygon open
                         Op(QPW_OP_POLYGON_END, {}), Op(QPW_OP_POLYGON_BEGIN, Words({2, 3})),
                         Op(QPW_OP_POLYGON_POINTS, Words({1, 2, 3, 4, 5, 6, 7, 8, 9})),
                         Attr(QPW_ATTR_BRUSH, BrushBody(1, 0, 0)), Op(QPW_OP_POLYGON_END, {})});
  ASSERT_EQ(d.figures.size(), 1u);
  const Figure &p = d.figures[0];
  EXPECT_EQ(p.kind, FigureKind::kPolygon);
  EXPECT_EQ(p.fillMode, 2);
  ASSERT_EQ(p.points.size(), 3u);
  EXPECT_EQ(p.points[2].x, 5);
  EXPECT_EQ(p.points[2].y, 6);
  // The brush was set after the points but before the end, so the state is copied when the polygon
  // ends and not when it begins.
  EXPECT_EQ(p.state.brush.style, 1);
}

// The same arc command has two meanings. Outside a path it is a figure of its own; between path
// begin and end it only adds a piece. The path becomes a figure when it is drawn, which also uses
// it up, so the second draw command adds nothing and the total stays at two.
TEST(SvgDrawing, PathCollectsItsArcsUntilDrawn) {
  Drawing d = DrawingOf({Op(QPW_OP_ARC, Words({0, 0, 4, 4, 0, 900})),  // outside a path
                         Op(QPW_OP_PATH_BEGIN, Words({12, 0, 0, 10, 12, 0})),
                         Op(QPW_OP_ARC, Words({0, 0, 10, 10, 1800, 3600})),
                         Op(QPW_OP_ARC_REVERSE, Words({0, 2, 10, 12, 3600, 1800})),
                         Op(QPW_OP_PATH_END, {}), Op(QPW_OP_PATH_DRAW, Words({3})),
                         Op(QPW_OP_PATH_DRAW, Words({3}))});  // nothing left to draw
  ASSERT_EQ(d.figures.size(), 2u);
  EXPECT_EQ(d.figures[0].kind, FigureKind::kArc);
  const Figure &path = d.figures[1];
  EXPECT_EQ(path.kind, FigureKind::kPath);
  EXPECT_EQ(path.drawMode, 3);
  ASSERT_EQ(path.arcs.size(), 2u);
  // The direction comes from the opcode: a plain arc runs towards rising angles, a reversed one
  // towards falling angles.
  EXPECT_FALSE(path.arcs[0].decreasing);
  EXPECT_EQ(path.arcs[0].first, 1800);
  EXPECT_TRUE(path.arcs[1].decreasing);
  EXPECT_EQ(path.arcs[1].box.y2, 12);
  EXPECT_EQ(path.arcs[1].second, 1800);
}

TEST(SvgDrawing, BodiesOfAnyLengthAreDrawnSafely) {
  // Every opcode and attribute kind with bodies cut at every length up to
  // one past their layout, and with random bytes: the model and the writer
  // read within each body (the sanitizer build checks every access).
  const uint32_t opcodes[] = {QPW_OP_ELLIPSE,        QPW_OP_LINE,        QPW_OP_POLYGON_BEGIN,
                              QPW_OP_POLYGON_POINTS, QPW_OP_POLYGON_END, QPW_OP_RECTANGLE,
                              QPW_OP_PATH_BEGIN,     QPW_OP_ARC,         QPW_OP_ARC_REVERSE,
                              QPW_OP_PATH_END,       QPW_OP_PATH_DRAW,   QPW_OP_TEXT,
                              QPW_OP_PIE_SLICE,      QPW_OP_PIE_LABEL};
  const uint32_t kinds[] = {QPW_ATTR_FONT, QPW_ATTR_PEN, QPW_ATTR_BRUSH, QPW_ATTR_HATCH_BACKGROUND};
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    // The byte is taken from bits 16 to 23 because the lowest bits of such a generator repeat
    // after very few steps.
    return static_cast<uint8_t>(seed >> 16);
  };
  std::vector<HostCall> calls = {Frame(-500, -500, 3000, 2000)};
  // All rounds go into one list and thus one drawing, so later commands also meet the attributes,
  // polygons and paths that earlier random bodies left behind.
  for (int round = 0; round < 20; ++round) {
    for (uint32_t kind : kinds) {
      for (size_t length = 0; length <= QPW_LOGFONT_SIZE + 1; ++length) {
        Bytes body(length);
        for (uint8_t &b : body) {
          b = next();
        }
        calls.push_back(Attr(kind, body));
      }
    }
    for (uint32_t opcode : opcodes) {
      for (size_t length = 0; length <= 40; ++length) {
        Bytes body(length);
        for (uint8_t &b : body) {
          b = next();
        }
        calls.push_back(Op(opcode, body));
      }
    }
  }
  Drawing d = DrawingOf(calls);
  std::ostringstream out;
  WriteSvg(d, {}, out);
  EXPECT_FALSE(d.figures.empty());
  // The closing tag at the very end shows that the writer got through all the figures. The tag and
  // its newline are 7 characters.
  EXPECT_EQ(out.str().substr(out.str().size() - 7), "</svg>\n");
}

// An unknown opcode, an unknown attribute kind, a section type and a break of another sort are
// passed over without leaving a figure or marking the drawing complete.
TEST(SvgDrawing, OtherCallsChangeNothing) {
  Drawing d = DrawingOf({Call(SO_EMIT_BREAK, {4, 0}), Call(SO_SET_SECTION_TYPE, {6}),
                         Op(999, Words({1, 2, 3, 4})), Attr(300, Words({1}))});
  EXPECT_TRUE(d.figures.empty());
  EXPECT_FALSE(d.complete);
  EXPECT_FALSE(d.hasFrame);
}

}  // namespace
}  // namespace qpwhost
