/*
 * Runs lists of routine calls through the drawing model and the SVG writer and compares the
 * resulting text. One test fixes a whole document, and the others look for the fragment that
 * matters to them, so that a change in the header breaks few tests. Calls apply in order: frame,
 * pen and brush have to precede the figure they are meant for. Expected numbers are in the
 * drawing's own logical units, which the viewBox maps to pixels.
 */
#include "host/write/svg_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "svg_calls.h"

namespace qpwhost {
namespace {

using namespace svgtest;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds the drawing afresh for each call, so no pen, brush or palette leaks from one test case
// into the next.
std::string Svg(const std::vector<HostCall> &calls, const SvgOptions &options = {}) {
  std::ostringstream out;
  WriteSvg(DrawingOf(calls), options, out);
  return out.str();
}

// A solid pen of width 1, which the expected strings show as stroke width 5. In a frame 3500 units
// wide and shown at 700 pixels, 5 units are one pixel.
const HostCall kPen = Attr(QPW_ATTR_PEN, PenBody(0, 1, QPW_COLOUR_BLACK));

TEST(SvgOutput, WholePictureOfOneRectangle) {
  SvgOptions options;
  options.title = "Sales <Q1> & \"more\"";
  // The corners are given bottom right first. The writer must sort them: x from 300 and 100
  // becomes 100 with width 200, and y from 1400 and 1000 becomes 1000 with height 400.
  std::string svg =
      Svg({Frame(-500, -500, 3000, 2000), kPen, Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x0000FF, 0)),
           Op(QPW_OP_RECTANGLE, Words({300, 1400, 100, 1000}))},
          options);
  // Colours hold red in the lowest byte, so brush 0x0000FF is written as #ff0000. The first rect
  // is the frame's background and has to come before the figures, since SVG paints in document
  // order.
  EXPECT_EQ(svg,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"700\" "
            "height=\"500\" viewBox=\"-500 -500 3500 2500\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\">\n"
            "<title>Sales &lt;Q1&gt; &amp; &quot;more&quot;</title>\n"
            "<rect x=\"-500\" y=\"-500\" width=\"3500\" height=\"2500\" fill=\"#ffffff\"/>\n"
            "<rect x=\"100\" y=\"1000\" width=\"200\" height=\"400\" fill=\"#ff0000\" "
            "stroke=\"#000000\" stroke-width=\"5\"/>\n"
            "</svg>\n");
}

TEST(SvgOutput, InlinePictureHasNoDeclaration) {
  SvgOptions options;
  options.standalone = false;
  // Finding the text at position 0 means that the output starts with the svg tag.
  EXPECT_EQ(Svg({Frame(0, 0, 100, 50)}, options).rfind("<svg xmlns", 0), 0u);
}

TEST(SvgOutput, EachFigureKind) {
  // The calls are added after a common frame and pen, so a case lists only what differs.
  struct Case {
    const char *name;
    std::vector<HostCall> calls;
    const char *fragment;
  };
  // Pie slices show the arc flags: 2700 is over half a turn and sets the large-arc flag, while an
  // end of 0 after 2700 means 3600 and leaves a quarter. A whole pie is written as two half arcs,
  // since SVG draws nothing for an arc that ends where it starts. Colour 0x01000002 picks palette
  // entry 2, the third one, which is red. Dashes switch to butt caps because the round caps set on
  // the root would reach into the gaps. Byte 0x01 is not allowed in XML and becomes U+FFFD.
  const std::vector<Case> cases = {
      {"ellipse",
       {Attr(QPW_ATTR_BRUSH, BrushBody(1, 0, 0)), Op(QPW_OP_ELLIPSE, Words({10, 20, 50, 0}))},
       "<ellipse cx=\"30\" cy=\"10\" rx=\"20\" ry=\"10\" fill=\"none\" stroke=\"#000000\" "
       "stroke-width=\"5\"/>"},
      {"line",
       {Attr(QPW_ATTR_PEN, PenBody(0, 12, 0x00FF00)), Op(QPW_OP_LINE, Words({1, 2, 3, -4}))},
       "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"-4\" stroke=\"#00ff00\" stroke-width=\"12\"/>"},
      {"dashed line",
       {Attr(QPW_ATTR_PEN, PenBody(1, 2, 0xFF0000)), Op(QPW_OP_LINE, Words({0, 0, 9, 0}))},
       "stroke=\"#0000ff\" stroke-width=\"5\" stroke-dasharray=\"90,30\" "
       "stroke-linecap=\"butt\"/>"},
      {"null pen",
       {Attr(QPW_ATTR_PEN, PenBody(5, 1, 0)), Op(QPW_OP_LINE, Words({0, 0, 9, 0}))},
       "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" stroke=\"none\"/>"},
      {"polygon",
       {Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x00FFFF, 0)), Op(QPW_OP_POLYGON_BEGIN, Words({2, 3})),
        Op(QPW_OP_POLYGON_POINTS, Words({5, 15, 10, 0, 0, 0})), Op(QPW_OP_POLYGON_END, {})},
       "<polygon points=\"5,15 10,0 0,0\" fill-rule=\"nonzero\" fill=\"#ffff00\" "
       "stroke=\"#000000\" stroke-width=\"5\"/>"},
      {"rectangle with swapped corners",
       {Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x808080, 0)),
        Op(QPW_OP_RECTANGLE, Words({40, -10, 20, 30}))},
       "<rect x=\"20\" y=\"-10\" width=\"20\" height=\"40\" fill=\"#808080\""},
      {"palette colour",
       {Call(SO_BEGIN_PALETTE), Call(SO_PALETTE_ENTRY, {0, 0, 0}),
        Call(SO_PALETTE_ENTRY, {255, 255, 255}), Call(SO_PALETTE_ENTRY, {255, 0, 0}),
        Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x01000002, 0)),
        Op(QPW_OP_RECTANGLE, Words({0, 0, 1, 1}))},
       "fill=\"#ff0000\""},
      {"text, centre top",
       {Attr(QPW_ATTR_FONT, FontBody(229, 0)), Op(QPW_OP_TEXT, TextBody(1250, 20, 6, "T&C"))},
       "<text x=\"1250\" y=\"205.56\" text-anchor=\"middle\" font-family=\"'Arial', 'Liberation "
       "Sans', 'Helvetica', "
       "sans-serif\" "
       "font-size=\"204.98\" fill=\"#000000\" xml:space=\"preserve\">T&amp;C</text>"},
      {"text, right baseline",
       {Attr(QPW_ATTR_FONT, FontBody(-40, 0)), Op(QPW_OP_TEXT, TextBody(90, 500, 26, "10"))},
       "<text x=\"90\" y=\"500\" text-anchor=\"end\""},
      {"text, left bottom, Latin-1",
       {Attr(QPW_ATTR_FONT, FontBody(-2048, 0)),
        Op(QPW_OP_TEXT, TextBody(0, 1000, 8, "caf\xe9\x01"))},
       "<text x=\"0\" y=\"566\" text-anchor=\"start\" font-family=\"'Arial', 'Liberation Sans', "
       "'Helvetica', "
       "sans-serif\" "
       "font-size=\"2048\" fill=\"#000000\" xml:space=\"preserve\">caf\xc3\xa9\xef\xbf\xbd</text>"},
      {"rotated text",
       {Attr(QPW_ATTR_FONT, FontBody(-40, 900)), Op(QPW_OP_TEXT, TextBody(0, 750, 24, "Units"))},
       "<text x=\"0\" y=\"750\" text-anchor=\"start\" transform=\"rotate(-90 0 750)\""},
      {"pie slice, a quarter from 12 o'clock",
       {Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x0000FF, 0)),
        Op(QPW_OP_PIE_SLICE, Words({0, 0, 200, 100, 900, 1800}))},
       "<path d=\"M100 50L100 0 A100 50 0 0 0 0 50Z\" fill=\"#ff0000\""},
      {"pie slice over half",
       {Op(QPW_OP_PIE_SLICE, Words({0, 0, 200, 200, 0, 2700}))},
       "<path d=\"M100 100L200 100 A100 100 0 1 0 100 200Z\""},
      {"closing pie slice",
       {Op(QPW_OP_PIE_SLICE, Words({0, 0, 200, 200, 2700, 0}))},
       "<path d=\"M100 100L100 200 A100 100 0 0 0 200 100Z\""},
      {"whole pie in one slice",
       {Op(QPW_OP_PIE_SLICE, Words({0, 0, 200, 200, 0, 0}))},
       "<path d=\"M200 100 A100 100 0 0 0 0 100 A100 100 0 0 0 200 100Z\""},
      {"pie label below",
       {Attr(QPW_ATTR_FONT, FontBody(50, 0)),
        Op(QPW_OP_PIE_LABEL, PieLabelBody({-20, -20, 220, 220}, 2700, 6, "(50.0%)East"))},
       "<text x=\"100\" y=\"265.26\" text-anchor=\"middle\""},
      {"pie label right",
       {Op(QPW_OP_PIE_LABEL, PieLabelBody({-20, -20, 220, 120}, 0, 24, "x"))},
       "<text x=\"220\" y=\"50\" text-anchor=\"start\""},
      {"pie side path",
       {Attr(QPW_ATTR_BRUSH, BrushBody(0, 0x00FF00, 0)),
        Op(QPW_OP_PATH_BEGIN, Words({12, 0, 0, 200, 121, 0})),
        Op(QPW_OP_ARC, Words({0, 0, 200, 100, 1800, 3600})),
        Op(QPW_OP_ARC_REVERSE, Words({0, 20, 200, 120, 3600, 1800})), Op(QPW_OP_PATH_END, {}),
        Op(QPW_OP_PATH_DRAW, Words({3}))},
       "<path d=\"M0 50 A100 50 0 0 0 200 50L200 70 A100 50 0 0 1 0 70Z\" fill=\"#00ff00\" "
       "stroke=\"#000000\" stroke-width=\"5\"/>"},
  };
  for (const Case &c : cases) {
    // A pen in a case's own calls comes later than this one and therefore replaces it.
    std::vector<HostCall> calls = {Frame(-500, -500, 3000, 2000), kPen};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_THAT(Svg(calls), HasSubstr(c.fragment)) << c.name;
  }
}

// Hatch 7 is drawn as hatch 1, which fits counting round the six styles: 7 - 6 = 1. Background
// mode 2 puts a white rect under the lines and its colour into the id; mode 1 leaves both out.
// Three rectangles share two patterns, because the second and third have the same brush and mode.
// The tile starts at the frame's corner (-7, -3), and its line at 22.5 with width 5 covers 20 to
// 25.
TEST(SvgOutput, HatchedBrushesAsPatterns) {
  std::string svg =
      Svg({Frame(-7, -3, 100, 100), kPen, Attr(QPW_ATTR_BRUSH, BrushBody(2, 0xFF, 7)),
           Attr(QPW_ATTR_HATCH_BACKGROUND, Words({2})), Op(QPW_OP_RECTANGLE, Words({0, 0, 10, 10})),
           Attr(QPW_ATTR_HATCH_BACKGROUND, Words({1})), Op(QPW_OP_RECTANGLE, Words({0, 0, 10, 10})),
           Op(QPW_OP_RECTANGLE, Words({0, 0, 20, 20}))},
          {"", "g1-", true, ""});
  EXPECT_THAT(svg,
              HasSubstr("<defs>\n"
                        "<pattern id=\"g1-hatch1-ff0000-ffffff\" patternUnits=\"userSpaceOnUse\" "
                        "x=\"-7\" y=\"-3\" width=\"40\" height=\"40\"><rect width=\"40\" "
                        "height=\"40\" fill=\"#ffffff\"/><path d=\"M22.5 0V40\" fill=\"none\" "
                        "stroke=\"#ff0000\" stroke-width=\"5\" "
                        "stroke-linecap=\"square\"/></pattern>\n"
                        "<pattern id=\"g1-hatch1-ff0000\" patternUnits=\"userSpaceOnUse\" x=\"-7\" "
                        "y=\"-3\" width=\"40\" height=\"40\"><path d=\"M22.5 0V40\" fill=\"none\" "
                        "stroke=\"#ff0000\" stroke-width=\"5\" "
                        "stroke-linecap=\"square\"/></pattern>\n"
                        "</defs>\n"));
  EXPECT_THAT(svg, HasSubstr("height=\"10\" fill=\"url(#g1-hatch1-ff0000-ffffff)\""));
  EXPECT_THAT(svg, HasSubstr("height=\"20\" fill=\"url(#g1-hatch1-ff0000)\""));
}

// The diagonals carry two short strokes besides the long one. They run through the other two
// corners of the 40-unit tile, where the lines of the neighbouring tiles reach in; without them
// the repeated lines would show notches. Styles 4 and 5 are the paths of 0 with 1 and of 2 with 3.
TEST(SvgOutput, SixHatchesInWindowsOrder) {
  const char *paths[] = {
      "M0 22.5H40",
      "M22.5 0V40",
      "M0 0L40 40M30 -10L50 10M-10 30L10 50",
      "M0 40L40 0M-10 10L10 -10M30 50L50 30",
      "M0 22.5H40M22.5 0V40",
      "M0 0L40 40M30 -10L50 10M-10 30L10 50M0 40L40 0M-10 10L10 -10M30 50L50 30"};
  for (int hatch = 0; hatch < 6; ++hatch) {
    std::string svg = Svg({Frame(0, 0, 100, 100), Attr(QPW_ATTR_BRUSH, BrushBody(2, 0, hatch)),
                           Op(QPW_OP_RECTANGLE, Words({0, 0, 10, 10}))});
    // The closing quote belongs to the search text: without it, style 0 would also match the path
    // of style 4, which begins the same way.
    EXPECT_THAT(svg, HasSubstr(std::string("<path d=\"") + paths[hatch] + "\"")) << hatch;
  }
}

// Covers a text without characters, a slice from 900 to 900 and a polygon of a single point. None
// of them may leave an element behind.
TEST(SvgOutput, EmptyAndDegenerateFiguresDrawNothing) {
  std::string svg = Svg({Frame(0, 0, 100, 100), Op(QPW_OP_TEXT, TextBody(0, 0, 0, "")),
                         Op(QPW_OP_PIE_SLICE, Words({0, 0, 10, 10, 900, 900})),
                         Op(QPW_OP_POLYGON_BEGIN, Words({2, 1})),
                         Op(QPW_OP_POLYGON_POINTS, Words({5, 5})), Op(QPW_OP_POLYGON_END, {})});
  EXPECT_THAT(svg, Not(HasSubstr("<text")));
  EXPECT_THAT(svg, Not(HasSubstr("<path")));
  EXPECT_THAT(svg, Not(HasSubstr("<polygon")));
}

// The number is padded to two digits but not limited to them, so the hundredth name simply gets
// longer.
TEST(SvgOutput, FileNamesCountFromOne) {
  EXPECT_EQ(SvgFileName(1), "graph-01.svg");
  EXPECT_EQ(SvgFileName(12), "graph-12.svg");
  EXPECT_EQ(SvgFileName(100), "graph-100.svg");
}

}  // namespace
}  // namespace qpwhost
