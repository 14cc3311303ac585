/*
 * Turns one drawing into a complete SVG document and words the notices for graphs that are not
 * drawn. WriteSvg passes each figure to WriteFigure, which picks the SVG element by the figure's
 * kind and takes curves from the geometry helpers and colours, strokes and fonts from the style
 * helpers. One SvgPatterns travels through these calls and collects the definitions of hatched
 * fills, so the figures go to a buffer first and reach the output after the definitions.
 */
#include "host/write/svg_output.h"

#include <algorithm>
#include <sstream>

#include "host/write/svg_geometry.h"
#include "host/write/svg_style.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

constexpr uint16_t kAlignHorizontal = 6;
constexpr uint16_t kAlignVertical = 24;
constexpr uint16_t kPathFill = 1;
constexpr uint16_t kPathOutline = 2;
constexpr uint16_t kPolygonAlternate = 1;

std::string Attr(const char *name, double value) {
  return std::string(" ") + name + "=\"" + SvgNumber(value) + "\"";
}

// The fill and outline of a closed figure.
std::string Paint(const Figure &f, const Drawing &d, SvgPatterns *p) {
  return FillAttribute(f.state, d, p) + StrokeAttributes(f.state.pen, d.palette);
}

// A text with its anchor standing for the point of the text box that the
// alignment names; an escapement turns it counterclockwise about the anchor.
void WriteText(SvgPoint at, uint16_t align, const FontAttr &font, const std::string &text,
               std::ostream &out) {
  if (text.empty()) {
    return;
  }
  // SVG anchors a text at its baseline: move top and bottom anchors onto it.
  const FontMetrics m = MetricsOf(font);
  const uint16_t vertical = align & kAlignVertical;
  // With y growing downward, a top anchor moves down by the ascent and a bottom one up by the
  // descent. A font height of 0 gives an em of 50, so for an anchor at y 100 the baseline lands at
  // 145.26 for top and 89.4 for bottom.
  const double y = vertical == QPW_TA_BASELINE ? at.y
                   : vertical == QPW_TA_BOTTOM ? at.y - m.descent
                                               : at.y + m.ascent;
  const uint16_t horizontal = align & kAlignHorizontal;
  const char *anchor = horizontal == QPW_TA_CENTRE  ? "middle"
                       : horizontal == QPW_TA_RIGHT ? "end"
                                                    : "start";
  out << "<text" << Attr("x", at.x) << Attr("y", y) << " text-anchor=\"" << anchor << "\"";
  // Positive SVG angles turn clockwise, hence the sign: 900 tenths become a rotation by -90. The
  // centre is the original anchor, not the shifted baseline, so the ascent or descent offset turns
  // along with the text.
  if (font.escapement % 3600 != 0) {
    out << " transform=\"rotate(" << SvgNumber(-font.escapement / 10.0) << " " << SvgNumber(at.x)
        << " " << SvgNumber(at.y) << ")\"";
  }
  out << FontAttributes(font) << " fill=\"#000000\" xml:space=\"preserve\">" << XmlUtf8(text)
      << "</text>\n";
}

void WriteFigure(const Figure &f, const Drawing &d, SvgPatterns *p, std::ostream &out) {
  const LogicalBox &b = f.box;
  switch (f.kind) {
    case FigureKind::kRectangle:
      // The corners may come in any order and SVG does not accept a negative width: x1 = 10 and x2
      // = 4 give x 4 and width 6.
      out << "<rect" << Attr("x", std::min(b.x1, b.x2)) << Attr("y", std::min(b.y1, b.y2))
          << Attr("width", std::abs(b.x2 - b.x1)) << Attr("height", std::abs(b.y2 - b.y1))
          << Paint(f, d, p) << "/>\n";
      break;
    case FigureKind::kEllipse: {
      const SvgEllipse e = EllipseOf(b);
      out << "<ellipse" << Attr("cx", e.cx) << Attr("cy", e.cy) << Attr("rx", e.rx)
          << Attr("ry", e.ry) << Paint(f, d, p) << "/>\n";
      break;
    }
    case FigureKind::kLine:
      out << "<line" << Attr("x1", b.x1) << Attr("y1", b.y1) << Attr("x2", b.x2) << Attr("y2", b.y2)
          << StrokeAttributes(f.state.pen, d.palette) << "/>\n";
      break;
    case FigureKind::kPolygon: {
      if (f.points.size() < 2) {
        break;
      }
      std::string points;
      for (const LogicalPoint &pt : f.points) {
        points += (points.empty() ? "" : " ") + std::to_string(pt.x) + "," + std::to_string(pt.y);
      }
      out << "<polygon points=\"" << points << "\" fill-rule=\""
          << (f.fillMode == kPolygonAlternate ? "evenodd" : "nonzero") << "\"" << Paint(f, d, p)
          << "/>\n";
      break;
    }
    case FigureKind::kPieSlice: {
      const std::string data = SlicePathData(b, f.first, f.second);
      // An empty slice is skipped before Paint runs, so it leaves no unused pattern in the
      // definitions.
      if (!data.empty()) {
        out << "<path d=\"" << data << "\"" << Paint(f, d, p) << "/>\n";
      }
      break;
    }
    case FigureKind::kPath: {
      const std::string data = OutlinePathData(f.arcs, true);
      if (!data.empty()) {
        // The two draw mode bits are independent: 3 fills and strokes. An absent fill must be
        // spelled out as none, because SVG otherwise fills the shape black.
        out << "<path d=\"" << data << "\""
            << ((f.drawMode & kPathFill) != 0 ? FillAttribute(f.state, d, p) : " fill=\"none\"")
            << ((f.drawMode & kPathOutline) != 0 ? StrokeAttributes(f.state.pen, d.palette)
                                                 : " stroke=\"none\"")
            << "/>\n";
      }
      break;
    }
    case FigureKind::kArc: {
      const std::string data = OutlinePathData(f.arcs, false);
      // The arc stays open; without the explicit none a viewer would fill the area between the
      // curve and its chord.
      out << "<path d=\"" << data << "\" fill=\"none\"" << StrokeAttributes(f.state.pen, d.palette)
          << "/>\n";
      break;
    }
    case FigureKind::kText:
      WriteText({static_cast<double>(f.anchor.x), static_cast<double>(f.anchor.y)}, f.align,
                f.state.font, f.text, out);
      break;
    case FigureKind::kPieLabel:
      // The label's anchor lies on the ellipse at the label's angle: 900 puts it at the top of the
      // box.
      WriteText(PointAt(EllipseOf(b), f.first), f.align, f.state.font, f.text, out);
      break;
  }
}

}  // namespace

void WriteSvg(const Drawing &drawing, const SvgOptions &options, std::ostream &out) {
  const DrawingFrame &frame = drawing.frame;
  // A view box of zero size turns rendering off and a negative one is invalid, so an empty or
  // reversed frame counts as 1 unit.
  const int width = std::max(frame.right - frame.left, 1);
  const int height = std::max(frame.bottom - frame.top, 1);
  SvgPatterns patterns;
  patterns.idPrefix = options.idPrefix;
  std::ostringstream figures;
  // This loop must finish before the definitions are written, since patterns.defs is complete only
  // after the last figure.
  for (const Figure &f : drawing.figures) {
    WriteFigure(f, drawing, &patterns, figures);
  }
  if (options.standalone) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  }
  // A frame 1000 units wide gets a nominal width of 200 while the view box keeps 1000, so figures
  // use logical coordinates unscaled. Strokes inherit the round caps and joins; dashed pens
  // override the cap.
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
      << Attr("width", static_cast<double>(width) / kUnitsPerPixel)
      << Attr("height", static_cast<double>(height) / kUnitsPerPixel) << " viewBox=\"" << frame.left
      << " " << frame.top << " " << width << " " << height
      << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  if (!options.title.empty()) {
    out << "<title>" << XmlUtf8(options.title) << "</title>\n";
  }
  if (!patterns.defs.empty()) {
    out << "<defs>\n" << patterns.defs << "</defs>\n";
  }
  out << "<rect" << Attr("x", frame.left) << Attr("y", frame.top) << Attr("width", width)
      << Attr("height", height) << " fill=\"" << SvgColour(frame.background, drawing.palette)
      << "\"/>\n"
      << figures.str();
  if (!options.notDrawn.empty()) {
    // Written after the figures so that it lies on top of them. The divisions are whole-number
    // ones: a height of 1000 gives a font size of 62.
    out << "<text" << Attr("x", frame.left + width / 2) << Attr("y", frame.top + height / 2)
        << Attr("font-size", height / 16)
        << " font-family=\"Arial, sans-serif\" text-anchor=\"middle\" fill=\"#000000\">"
        << XmlUtf8(options.notDrawn) << "</text>\n";
  }
  out << "</svg>\n";
}

// A graph whose description is not known does not count as undrawn, whatever its family says.
bool GraphNotDrawn(const GraphInfo &graph) {
  return graph.description.known && graph.description.family == GraphFamily::kNone;
}

// Leaves idPrefix empty and standalone true, which suits a file of its own; WriteInlineSvg changes
// both afterwards.
SvgOptions GraphSvgOptions(const GraphInfo &graph) {
  SvgOptions options;
  options.title = SectionLabel(graph);
  if (GraphNotDrawn(graph)) {
    options.notDrawn = "Graph type " + std::to_string(graph.description.typeCode) + " is not drawn";
  }
  return options;
}

std::string NotDrawnNotice(size_t count) {
  return count == 1 ? "1 graph is of a type that is not drawn; its picture says so"
                    : std::to_string(count) +
                          " graphs are of a type that is not drawn; their pictures say so";
}

}  // namespace qpwhost
