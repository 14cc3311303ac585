// The drawing of one graph section as the library sends it: the palette, the
// drawing frame and the ordered list of figures, each with the pen, brush,
// font and hatch background in force when its command arrived. Built call by
// call from the host routine calls of the section (model/drawing_build.h);
// the SVG writer reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpwhost {

// A colour as the palette sends it.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

// The drawing frame record: the logical box every figure is drawn in (x to the
// right, y downward) and the fields after it.
struct DrawingFrame {
  int16_t left = -500;
  int16_t top = -500;
  int16_t right = 3000;
  int16_t bottom = 2000;
  uint16_t unitsX = 144;
  uint16_t unitsY = 144;
  uint16_t mode = 2;
  uint32_t background = 0xFFFFFFu;  // colour value: red in the low byte
};

struct PenAttr {
  uint16_t style = 0;  // Windows pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, ...
  int16_t widthX = 0;  // logical units
  int16_t widthY = 0;
  uint32_t colour = 0;
};

struct BrushAttr {
  uint16_t style = 0;  // QPW_BRUSH_SOLID, _HOLLOW or _HATCHED
  uint32_t colour = 0;
  uint16_t hatch = 0;  // 0-5 with a hatched brush
};

struct FontAttr {
  int16_t height = 0;      // logical units; positive: cell height, negative: character height
  int16_t width = 0;       // average character width, 0 for the face's own
  int16_t escapement = 0;  // tenths of a degree, counterclockwise
  int16_t orientation = 0;
  int16_t weight = 0;  // 100-900; 0 for normal
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t pitchAndFamily = 0;
  std::string face;  // the face name up to its NUL (at most 32 bytes), UTF-8
};

// The attributes in force at one command. All start zero-filled, as the
// library's records do; the hatch background starts transparent (1).
struct DrawState {
  PenAttr pen;
  BrushAttr brush;
  FontAttr font;
  uint16_t hatchBackground = 1;  // 2 opaque, 1 transparent (the Windows background modes)
};

struct LogicalPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// Two opposite corners, in the order they were sent.
struct LogicalBox {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
};

// One arc of an outline path: the ellipse's box and the two angles (tenths of
// a degree, counterclockwise from 3 o'clock), run increasing or decreasing.
struct PathArc {
  LogicalBox box;
  int16_t first = 0;
  int16_t second = 0;
  bool decreasing = false;
};

enum class FigureKind {
  kEllipse,    // box: outlined and filled
  kLine,       // box: from (x1, y1) to (x2, y2)
  kPolygon,    // points, fillMode: closed, outlined and filled
  kRectangle,  // box: outlined and filled
  kPath,       // arcs joined by lines and closed; drawMode
  kArc,        // one arc sent outside a path: outlined only
  kText,       // anchor, align, text
  kPieSlice,   // box, first (start) and second (end) angle
  kPieLabel    // box, first (the angle), align, text
};

struct Figure {
  FigureKind kind = FigureKind::kLine;
  DrawState state;
  LogicalBox box;
  int16_t first = 0;
  int16_t second = 0;
  std::vector<LogicalPoint> points;
  uint16_t fillMode = 0;  // polygon: 1 alternate, 2 winding
  std::vector<PathArc> arcs;
  uint16_t drawMode = 0;  // path: bit 0 fill, bit 1 outline
  LogicalPoint anchor;
  uint16_t align = 0;  // horizontal part (0, 2, 6) plus vertical part (0, 8, 24)
  std::string text;    // UTF-8
};

// The most points one polygon keeps, and the most arcs one path keeps: a
// figure sent with more keeps the first ones.
constexpr size_t kMaxPolygonPoints = 16384;
constexpr size_t kMaxPathArcs = 64;

// A colour value of the pen, the brush or the frame's background: red in the
// low byte, then green and blue; a value whose top byte is 0x01 names the
// palette entry of its low 16 bits instead (black when the palette has none
// there).
constexpr uint32_t kPaletteIndexTag = 0x01000000u;

// The colour a value stands for in `palette`.
Rgb ColourOf(uint32_t colour, const std::vector<Rgb> &palette);

struct Drawing {
  std::vector<Rgb> palette;
  bool hasFrame = false;
  DrawingFrame frame;
  std::vector<Figure> figures;
  bool complete = false;  // the kind-10 break arrived
};

}  // namespace qpwhost
