// The look of a drawing's attributes in SVG: colours, pens as strokes,
// brushes as fills (hatches as patterns), fonts as text properties, and the
// number and text forms every SVG attribute uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/drawing.h"

namespace qpwhost {

// Logical units per SVG pixel: the picture's nominal size is the frame's
// size divided by this. A pen is never thinner than one such pixel.
constexpr int kUnitsPerPixel = 5;

// A number as SVG attributes carry it: at most two decimals, no trailing
// zeros, no "-0", independent of the locale.
std::string SvgNumber(double value);

// A colour value (red in the low byte, green, blue; 0x02000000 is black) as
// "#rrggbb". A value whose top byte is 1 names the palette entry of its low
// 16 bits (black when the palette has no such entry); any other value is its
// low 24 bits.
std::string SvgColour(uint32_t colour, const std::vector<Rgb> &palette);

// UTF-8 text as XML character data or (double-quoted) attribute text, with
// & < > " escaped and the control characters XML forbids shown as U+FFFD.
std::string XmlUtf8(std::string_view text);

// The hatch patterns a picture uses, written once into its <defs>.
struct SvgPatterns {
  std::string idPrefix;            // keeps ids apart when pictures share a page
  std::vector<std::string> names;  // in order of first use
  std::string defs;                // the <pattern> elements
};

// The stroke attributes of a pen (with a leading space): colour, width,
// dashes; stroke="none" for the null pen (style 5).
std::string StrokeAttributes(const PenAttr &pen, const std::vector<Rgb> &palette);

// The fill attribute of a brush (with a leading space): a colour for a solid
// brush, "none" for a hollow one, a pattern for a hatched one (hatch mod 6 in
// the order of the Windows hatch styles, on the frame's background colour
// when the hatch background is 2).
std::string FillAttribute(const DrawState &state, const Drawing &drawing, SvgPatterns *patterns);

// The text properties of a font (with a leading space): family, size, weight,
// style and decoration.
std::string FontAttributes(const FontAttr &font);

// The vertical metrics of a font in logical units, taken as Arial's
// proportions (ascent 1854 and descent 434 of an em of 2048): a positive
// height is the cell (ascent plus descent), a negative one the em, 0 a cell
// of 50.
struct FontMetrics {
  double em = 0;
  double ascent = 0;
  double descent = 0;
};
FontMetrics MetricsOf(const FontAttr &font);

}  // namespace qpwhost
