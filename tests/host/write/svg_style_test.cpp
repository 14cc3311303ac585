/*
 * Checks the exact SVG text that numbers, colours, pens and fonts turn into, and the metrics that
 * go with a font size. Table rows or small attribute structs go in and whole strings come out, so
 * attribute order, spacing and the leading space are all part of the contract. The tests share no
 * state and can run in any order.
 */
#include "host/write/svg_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qpwhost {
namespace {

TEST(SvgStyle, NumbersAreShortAndStable) {
  // Two decimals at most, with trailing zeros dropped: 12.5 stays as it is and 2/3 becomes 0.67. A
  // value that rounds to nothing loses its sign, so -0.001 gives "0" and not "-0". NaN and the
  // huge 1e300 also give "0", while 1e9 is written out without an exponent.
  struct Case {
    double value;
    const char *text;
  } const cases[] = {{0, "0"},
                     {12.5, "12.5"},
                     {-3, "-3"},
                     {2.0 / 3, "0.67"},
                     {-0.001, "0"},
                     {1e9, "1000000000"},
                     {1234.5678, "1234.57"},
                     {std::numeric_limits<double>::quiet_NaN(), "0"},
                     {1e300, "0"}};
  for (const Case &c : cases) {
    EXPECT_EQ(SvgNumber(c.value), c.text) << c.value;
  }
}

TEST(SvgStyle, ColourValues) {
  // The top byte selects how a colour is read. With 0 or 2 the low byte is red, so 0x00FF8040
  // becomes #4080ff. With 1 the low part is an index into this palette: 3 gives its last entry,
  // and 16, past the end, gives black.
  const std::vector<Rgb> palette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 128, 0}};
  struct Case {
    uint32_t colour;
    const char *text;
  } const cases[] = {{0x02000000u, "#000000"}, {0x00FF8040u, "#4080ff"}, {0x000000FFu, "#ff0000"},
                     {0x01000003u, "#008000"}, {0x01000010u, "#000000"}, {0x02102030u, "#302010"}};
  for (const Case &c : cases) {
    EXPECT_EQ(SvgColour(c.colour, palette), c.text) << std::hex << c.colour;
  }
}

TEST(SvgStyle, PenStyles) {
  struct Case {
    uint16_t style;
    int16_t width;
    const char *attrs;
  } const cases[] = {
      {0, 1, " stroke=\"#000000\" stroke-width=\"5\""},
      {0, 20, " stroke=\"#000000\" stroke-width=\"20\""},
      {2, 2,
       " stroke=\"#000000\" stroke-width=\"5\" stroke-dasharray=\"15,15\" "
       "stroke-linecap=\"butt\""},
      {3, 2,
       " stroke=\"#000000\" stroke-width=\"5\" stroke-dasharray=\"45,30,15,30\" "
       "stroke-linecap=\"butt\""},
      {4, 2,
       " stroke=\"#000000\" stroke-width=\"5\" stroke-dasharray=\"45,15,15,15,15,15\" "
       "stroke-linecap=\"butt\""},
      {5, 2, " stroke=\"none\""},
      {6, 8, " stroke=\"#000000\" stroke-width=\"8\""},
  };
  // Widths 1 and 2 are raised to 5, while 8 and 20 are kept. The dash lengths 15, 30 and 45 are
  // three, six and nine times that drawn width of 5.
  for (const Case &c : cases) {
    PenAttr pen;
    pen.style = c.style;
    pen.widthX = c.width;
    pen.widthY = c.width;
    pen.colour = 0x02000000u;
    EXPECT_EQ(StrokeAttributes(pen, {}), c.attrs) << c.style;
  }
}

TEST(SvgStyle, FontAttributes) {
  FontAttr font;
  font.height = -100;
  font.weight = 700;
  font.italic = 1;
  font.underline = 1;
  font.strikeOut = 1;
  font.pitchAndFamily = 0x22;
  // The face holds an apostrophe and a backslash, which each need a backslash inside the quoted
  // family name, and a two-byte UTF-8 letter that must pass unchanged.
  font.face = "O'Neil \\ \xc3\xa9";
  EXPECT_EQ(FontAttributes(font),
            " font-family=\"'O\\'Neil \\\\ \xc3\xa9', sans-serif\" font-size=\"100\" "
            "font-weight=\"700\" font-style=\"italic\" text-decoration=\"underline "
            "line-through\"");
  // Weight 400 and unset styles add no attributes, and an empty face leaves just the generic
  // family.
  FontAttr plain;
  plain.weight = 400;
  plain.height = -60;
  EXPECT_EQ(FontAttributes(plain), " font-family=\"sans-serif\" font-size=\"60\"");
  const FontMetrics m = MetricsOf(plain);
  EXPECT_NEAR(m.ascent + m.descent, 60 * 2288.0 / 2048.0, 1e-9);
}

// The program's faces fall back to families like them whatever their pitch
// and family byte says; other faces to the byte's generic family.
TEST(SvgStyle, FontFamilies) {
  struct Case {
    const char *face;
    uint8_t pitchAndFamily;
    const char *family;
  };
  const Case cases[] = {
      {"Arial", 0x12, "'Arial', 'Liberation Sans', 'Helvetica', sans-serif"},
      {"arial", 0x00, "'arial', 'Arial', 'Liberation Sans', 'Helvetica', sans-serif"},
      {"Helvetica", 0x12, "'Helvetica', 'Arial', 'Liberation Sans', 'Helvetica', sans-serif"},
      {"Times New Roman", 0x22, "'Times New Roman', 'Liberation Serif', 'Times', serif"},
      {"Tms Rmn", 0x00, "'Tms Rmn', 'Times New Roman', 'Liberation Serif', 'Times', serif"},
      {"Courier New", 0x12, "'Courier New', 'Liberation Mono', 'Courier', monospace"},
      {"Garamond", 0x12, "'Garamond', serif"},
      {"Lucida Console", 0x31, "'Lucida Console', monospace"},
      {"", 0x12, "serif"},
  };
  // Face matching ignores case, but the name is still listed first as spelt, so "arial" is
  // followed by 'Arial'.
  for (const Case &c : cases) {
    FontAttr font;
    font.height = -100;
    font.face = c.face;
    font.pitchAndFamily = c.pitchAndFamily;
    EXPECT_EQ(FontAttributes(font),
              std::string(" font-family=\"") + c.family + "\" font-size=\"100\"")
        << c.face;
  }
}

// Text smaller than 10 pixels (50 units) at the nominal size is drawn at 10,
// and anchored by the metrics of that size.
TEST(SvgStyle, SmallTextGrowsToTheMinimum) {
  // Zero, positive and negative heights below the minimum all end at 50; -50 is the boundary
  // itself.
  for (int16_t height : {int16_t{0}, int16_t{45}, int16_t{-40}, int16_t{-50}}) {
    FontAttr font;
    font.height = height;
    const FontMetrics m = MetricsOf(font);
    EXPECT_DOUBLE_EQ(m.em, 50) << height;
    EXPECT_DOUBLE_EQ(m.ascent, 50 * 1854.0 / 2048.0) << height;
    EXPECT_NE(FontAttributes(font).find(" font-size=\"50\""), std::string::npos) << height;
  }
}

}  // namespace
}  // namespace qpwhost
