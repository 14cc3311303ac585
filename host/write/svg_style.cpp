#include "host/write/svg_style.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "host/show/escape.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

constexpr uint16_t kPenNull = 5;
// A hatch tile is 8 pixels square with lines one pixel wide, as Windows draws
// its hatched brushes.
constexpr int kHatchTile = 8 * kUnitsPerPixel;
constexpr int kHatchLine = kUnitsPerPixel;
static_assert(kHatchTile == 40 && kHatchLine == 5, "the hatch paths below are drawn for this tile");
constexpr int16_t kDefaultCellHeight = 50;
// Text is never smaller than this many pixels at the picture's nominal size.
constexpr double kMinFontPixels = 10;

// Appends one character of text (a code point below 0x80), escaped.
void AppendEscaped(uint32_t code, std::string *out) {
  switch (code) {
    case '&':
      *out += "&amp;";
      return;
    case '<':
      *out += "&lt;";
      return;
    case '>':
      *out += "&gt;";
      return;
    case '"':
      *out += "&quot;";
      return;
    default:
      break;
  }
  AppendUtf8(code < 0x20 ? 0xFFFDu : code, out);
}

// The dash pattern of a Windows pen style in pixels (1 dash, 2 dot, 3 dash
// dot, 4 dash dot dot); empty for a solid line.
std::vector<int> DashPixels(uint16_t style) {
  switch (style) {
    case 1:
      return {18, 6};
    case 2:
      return {3, 3};
    case 3:
      return {9, 6, 3, 6};
    case 4:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// The lines of hatch 0-5 in a tile of kHatchTile units: horizontal, vertical,
// forward diagonal (top left to bottom right), backward diagonal, cross and
// diagonal cross. Straight lines cover one whole pixel row or column of the
// tile (which starts on a pixel of the frame); the short pieces at the
// corners fill in what the tile edge cuts off a diagonal's neighbour.
const char *HatchPath(uint16_t hatch) {
  switch (hatch % QPW_HATCH_COUNT) {
    case 0:
      return "M0 22.5H40";
    case 1:
      return "M22.5 0V40";
    case 2:
      return "M0 0L40 40M30 -10L50 10M-10 30L10 50";
    case 3:
      return "M0 40L40 0M-10 10L10 -10M30 50L50 30";
    case 4:
      return "M0 22.5H40M22.5 0V40";
    default:
      return "M0 0L40 40M30 -10L50 10M-10 30L10 50M0 40L40 0M-10 10L10 -10M30 50L50 30";
  }
}

std::string CssString(std::string_view text) {
  std::string css = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') {
      css += '\\';
    }
    css += c;
  }
  return css + "'";
}

// The faces of the program's graphs and the installed families that look
// like them, ending with their generic family: a face that is not installed
// falls back to one of the same design (metric-compatible where the
// Liberation fonts are installed), never to another kind of letter.
struct FaceFamily {
  const char *faces[4];  // names of the face, compared ignoring ASCII case
  const char *families;  // the families after the face itself
};

const FaceFamily kFaceFamilies[] = {
    {{"Arial", "Helvetica", "Helv", "MS Sans Serif"},
     "'Arial', 'Liberation Sans', 'Helvetica', sans-serif"},
    {{"Times New Roman", "Times", "Tms Rmn", "MS Serif"},
     "'Times New Roman', 'Liberation Serif', 'Times', serif"},
    {{"Courier New", "Courier", nullptr, nullptr},
     "'Courier New', 'Liberation Mono', 'Courier', monospace"},
};

bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

const FaceFamily *KnownFace(std::string_view face) {
  for (const FaceFamily &f : kFaceFamilies) {
    for (const char *name : f.faces) {
      if (name != nullptr && SameFace(face, name)) {
        return &f;
      }
    }
  }
  return nullptr;
}

// The generic family of a LOGFONT's pitch and family byte (its high nibble).
const char *GenericFamily(uint8_t pitchAndFamily) {
  switch (pitchAndFamily >> 4) {
    case 1:
      return "serif";
    case 3:
      return "monospace";
    case 4:
      return "cursive";
    case 5:
      return "fantasy";
    default:
      return "sans-serif";
  }
}

}  // namespace

std::string SvgNumber(double value) {
  if (!std::isfinite(value)) {
    return "0";
  }
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) {
    return "0";
  }
  std::string text(buf, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') {
      text.pop_back();
    }
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  return text == "-0" ? "0" : text;
}

std::string SvgColour(uint32_t colour, const std::vector<Rgb> &palette) {
  const Rgb rgb = ColourOf(colour, palette);
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (uint8_t c : {rgb.r, rgb.g, rgb.b}) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

std::string XmlUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    if (b >= 0x80) {
      out.push_back(c);
    } else {
      AppendEscaped(b, &out);
    }
  }
  return out;
}

std::string StrokeAttributes(const PenAttr &pen, const std::vector<Rgb> &palette) {
  if (pen.style == kPenNull) {
    return " stroke=\"none\"";
  }
  int width = std::max<int>(std::abs(static_cast<int>(pen.widthX)), kUnitsPerPixel);
  std::string attrs = " stroke=\"" + SvgColour(pen.colour, palette) + "\" stroke-width=\"" +
                      SvgNumber(width) + "\"";
  std::string dashes;
  for (int pixels : DashPixels(pen.style)) {
    dashes += (dashes.empty() ? "" : ",") + std::to_string(pixels * kUnitsPerPixel);
  }
  if (!dashes.empty()) {
    attrs += " stroke-dasharray=\"" + dashes + "\" stroke-linecap=\"butt\"";
  }
  return attrs;
}

std::string FillAttribute(const DrawState &state, const Drawing &drawing, SvgPatterns *patterns) {
  const BrushAttr &brush = state.brush;
  if (brush.style == QPW_BRUSH_HOLLOW) {
    return " fill=\"none\"";
  }
  std::string colour = SvgColour(brush.colour, drawing.palette);
  if (brush.style != QPW_BRUSH_HATCHED) {
    return " fill=\"" + colour + "\"";
  }
  const bool opaque = state.hatchBackground == QPW_HATCH_BACKGROUND_BEGIN;
  std::string background = SvgColour(drawing.frame.background, drawing.palette);
  std::string name = patterns->idPrefix + "hatch" + std::to_string(brush.hatch % QPW_HATCH_COUNT) +
                     "-" + colour.substr(1) + (opaque ? "-" + background.substr(1) : "");
  if (std::find(patterns->names.begin(), patterns->names.end(), name) == patterns->names.end()) {
    patterns->names.push_back(name);
    patterns->defs += "<pattern id=\"" + name + "\" patternUnits=\"userSpaceOnUse\" x=\"" +
                      std::to_string(drawing.frame.left) + "\" y=\"" +
                      std::to_string(drawing.frame.top) + "\" width=\"" +
                      std::to_string(kHatchTile) + "\" height=\"" + std::to_string(kHatchTile) +
                      "\">";
    if (opaque) {
      patterns->defs += "<rect width=\"" + std::to_string(kHatchTile) + "\" height=\"" +
                        std::to_string(kHatchTile) + "\" fill=\"" + background + "\"/>";
    }
    patterns->defs += "<path d=\"" + std::string(HatchPath(brush.hatch)) +
                      "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
                      std::to_string(kHatchLine) + "\" stroke-linecap=\"square\"/></pattern>\n";
  }
  return " fill=\"url(#" + name + ")\"";
}

FontMetrics MetricsOf(const FontAttr &font) {
  int cell = font.height == 0 ? kDefaultCellHeight : font.height;
  double em = std::max(cell > 0 ? cell * 2048.0 / 2288.0 : -static_cast<double>(cell),
                       kMinFontPixels * kUnitsPerPixel);
  return {em, em * 1854.0 / 2048.0, em * 434.0 / 2048.0};
}

std::string FontAttributes(const FontAttr &font) {
  // The face first; then those like it, or the generic family its pitch and
  // family byte names when the face is unknown.
  std::string family;
  const FaceFamily *known = KnownFace(font.face);
  if (known == nullptr) {
    family =
        (font.face.empty() ? "" : CssString(font.face) + ", ") + GenericFamily(font.pitchAndFamily);
  } else {
    family = std::string(known->families);
    const std::string face = CssString(font.face);
    if (family.compare(0, face.size() + 2, face + ", ") != 0) {
      family = face + ", " + family;
    }
  }
  std::string attrs = " font-family=\"" + XmlUtf8(family) + "\" font-size=\"" +
                      SvgNumber(MetricsOf(font).em) + "\"";
  if (font.weight != 0 && font.weight != 400) {
    int weight = std::clamp((font.weight + 50) / 100 * 100, 100, 900);
    attrs += " font-weight=\"" + std::to_string(weight) + "\"";
  }
  if (font.italic != 0) {
    attrs += " font-style=\"italic\"";
  }
  if (font.underline != 0 || font.strikeOut != 0) {
    std::string deco = font.underline != 0 ? "underline" : "";
    if (font.strikeOut != 0) {
      deco += deco.empty() ? "line-through" : " line-through";
    }
    attrs += " text-decoration=\"" + deco + "\"";
  }
  return attrs;
}

}  // namespace qpwhost
