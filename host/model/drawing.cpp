/*
 * Replays the host calls of a graph section into a Drawing. Attribute records change only the
 * current state, and each figure copies that state when it is made, so the order of the calls
 * decides how a figure looks. Boxes, texts and pie parts become figures at once; polygons and
 * paths are gathered over several calls and added at the polygon's end or the path's draw command.
 * A box, arc or text record too short for its fixed part adds no figure.
 */
#include <algorithm>

#include "host/model/drawing_build.h"
#include "host/session/record_body.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

// Entries past this count are dropped, though a colour value can name an index up to 65535;
// ColourOf gives black for those.
constexpr size_t kMaxPaletteEntries = 256;

void ApplyFrame(const RecordBody &b, DrawingBuild *d) {
  b.Take(QPW_FRAME_LEFT, &d->drawing.frame.left);
  b.Take(QPW_FRAME_TOP, &d->drawing.frame.top);
  b.Take(QPW_FRAME_RIGHT, &d->drawing.frame.right);
  b.Take(QPW_FRAME_BOTTOM, &d->drawing.frame.bottom);
  b.Take(QPW_FRAME_UNITS_X, &d->drawing.frame.unitsX);
  b.Take(QPW_FRAME_UNITS_Y, &d->drawing.frame.unitsY);
  b.Take(QPW_FRAME_MODE, &d->drawing.frame.mode);
  b.Take(QPW_FRAME_BACKGROUND, &d->drawing.frame.background);
  // Set however short the record was: it tells that a frame record came, not that every field was
  // in it.
  d->drawing.hasFrame = true;
}

std::string TextOf(const std::vector<uint8_t> &bytes, CodePage *codePage) {
  return CodePageToUtf8({reinterpret_cast<const char *>(bytes.data()), bytes.size()}, codePage);
}

void ApplyFont(const RecordBody &b, CodePage *codePage, FontAttr *f) {
  b.Take(QPW_LOGFONT_HEIGHT, &f->height);
  b.Take(QPW_LOGFONT_WIDTH, &f->width);
  b.Take(QPW_LOGFONT_ESCAPEMENT, &f->escapement);
  b.Take(QPW_LOGFONT_ORIENTATION, &f->orientation);
  b.Take(QPW_LOGFONT_WEIGHT, &f->weight);
  b.Take(QPW_LOGFONT_ITALIC, &f->italic);
  b.Take(QPW_LOGFONT_UNDERLINE, &f->underline);
  b.Take(QPW_LOGFONT_STRIKE_OUT, &f->strikeOut);
  b.Take(QPW_LOGFONT_CHAR_SET, &f->charSet);
  b.Take(QPW_LOGFONT_PITCH_AND_FAMILY, &f->pitchAndFamily);
  // One byte of the name is enough, so a record that ends inside the name field still sets the
  // face; with none, the face set before stays.
  if (b.Has(QPW_LOGFONT_FACE_NAME, 1)) {
    const std::vector<uint8_t> face = b.Text(QPW_LOGFONT_FACE_NAME, QPW_LOGFONT_FACE_SIZE);
    f->face = TextOf(face, codePage);
  }
}

// Works on the state alone: figures already added hold their own copies and keep their look. An
// unknown kind leaves the state as it was.
void ApplyAttr(uint32_t kind, const RecordBody &b, CodePage *codePage, DrawState *s) {
  switch (kind) {
    case QPW_ATTR_FONT:
      ApplyFont(b, codePage, &s->font);
      break;
    case QPW_ATTR_PEN:
      b.Take(QPW_PEN_STYLE, &s->pen.style);
      b.Take(QPW_PEN_WIDTH_X, &s->pen.widthX);
      b.Take(QPW_PEN_WIDTH_Y, &s->pen.widthY);
      b.Take(QPW_PEN_COLOUR, &s->pen.colour);
      break;
    case QPW_ATTR_BRUSH:
      b.Take(QPW_BRUSH_STYLE, &s->brush.style);
      b.Take(QPW_BRUSH_COLOUR, &s->brush.colour);
      b.Take(QPW_BRUSH_HATCH, &s->brush.hatch);
      break;
    case QPW_ATTR_HATCH_BACKGROUND:
      b.Take(0, &s->hatchBackground);
      break;
    default:
      break;
  }
}

// Reads x1, y1, x2 and y2 from eight bytes in a row; the callers check the record's length with
// Has first.
LogicalBox BoxAt(const RecordBody &b, size_t offset) {
  return {b.I16(offset), b.I16(offset + 2), b.I16(offset + 4), b.I16(offset + 6)};
}

Figure NewFigure(FigureKind kind, const DrawingBuild &d) {
  Figure f;
  f.kind = kind;
  f.state = d.current;
  return f;
}

void AddBoxFigure(FigureKind kind, const RecordBody &b, DrawingBuild *d) {
  if (!b.Has(0, QPW_BOX_SIZE)) {
    return;
  }
  Figure f = NewFigure(kind, *d);
  f.box = BoxAt(b, 0);
  d->drawing.figures.push_back(std::move(f));
}

void AddPolygonPoints(const RecordBody &b, DrawingBuild *d) {
  if (!d->polygonOpen) {
    return;
  }
  for (size_t at = 0; b.Has(at, QPW_POINT_SIZE); at += QPW_POINT_SIZE) {
    // The announced count holds across records: with a count of 5, two records of 3 points keep 3
    // and then 2. The loop condition leaves out a last point that is cut short.
    if (d->polygonPoints.size() >= std::min<size_t>(d->polygonCount, kMaxPolygonPoints)) {
      break;
    }
    d->polygonPoints.push_back({b.I16(at + QPW_POINT_X), b.I16(at + QPW_POINT_Y)});
  }
}

void EndPolygon(DrawingBuild *d) {
  if (!d->polygonOpen) {
    return;
  }
  // Takes the attributes in force at the end of the polygon, not at its beginning. A polygon with
  // fewer points than announced, even none, is still added.
  Figure f = NewFigure(FigureKind::kPolygon, *d);
  f.points = std::move(d->polygonPoints);
  f.fillMode = d->polygonMode;
  d->drawing.figures.push_back(std::move(f));
  d->polygonOpen = false;
  d->polygonPoints.clear();
}

void AddArc(uint32_t opcode, const RecordBody &b, DrawingBuild *d) {
  if (!b.Has(0, QPW_ARC_SIZE)) {
    return;
  }
  PathArc arc{BoxAt(b, 0), b.I16(QPW_ARC_FIRST_ANGLE), b.I16(QPW_ARC_SECOND_ANGLE),
              opcode == QPW_OP_ARC_REVERSE};
  // Outside a path the arc is a figure of its own; inside one it waits for the path's end, and
  // arcs past kMaxPathArcs are dropped.
  if (!d->pathOpen) {
    Figure f = NewFigure(FigureKind::kArc, *d);
    f.arcs.push_back(arc);
    d->drawing.figures.push_back(std::move(f));
  } else if (d->pathArcs.size() < kMaxPathArcs) {
    d->pathArcs.push_back(arc);
  }
}

void AddPathDraw(const RecordBody &b, DrawingBuild *d) {
  // A finished path is drawn once: pathEnded is cleared below, so a second draw command without a
  // new path adds nothing.
  if (!d->pathEnded) {
    return;
  }
  Figure f = NewFigure(FigureKind::kPath, *d);
  f.arcs = std::move(d->endedArcs);
  // A record without a mode gives 0, which sets neither the fill nor the outline bit.
  f.drawMode = b.Has(QPW_PATH_DRAW_MODE, 2) ? b.U16(QPW_PATH_DRAW_MODE) : 0;
  d->drawing.figures.push_back(std::move(f));
  d->pathEnded = false;
  d->endedArcs.clear();
}

void AddText(uint32_t opcode, const RecordBody &b, CodePage *codePage, DrawingBuild *d) {
  if (opcode == QPW_OP_TEXT) {
    if (!b.Has(0, QPW_OPTEXT_HEADER_SIZE)) {
      return;
    }
    Figure f = NewFigure(FigureKind::kText, *d);
    f.anchor = {b.I16(QPW_OPTEXT_X), b.I16(QPW_OPTEXT_Y)};
    f.align = b.U16(QPW_OPTEXT_ALIGN);
    f.text = TextOf(b.Slice(QPW_OPTEXT_TEXT, b.U16(QPW_OPTEXT_LENGTH)), codePage);
    d->drawing.figures.push_back(std::move(f));
    return;
  }
  if (!b.Has(0, QPW_PIE_LABEL_HEADER_SIZE)) {
    return;
  }
  Figure f = NewFigure(FigureKind::kPieLabel, *d);
  f.box = BoxAt(b, 0);
  // A pie label has no anchor; it is placed by its box and this angle.
  f.first = b.I16(QPW_PIE_LABEL_ANGLE);
  f.align = b.U16(QPW_PIE_LABEL_ALIGN);
  f.text = TextOf(b.Slice(QPW_PIE_LABEL_TEXT, b.U16(QPW_PIE_LABEL_LENGTH)), codePage);
  d->drawing.figures.push_back(std::move(f));
}

void ApplyOp(uint32_t opcode, const RecordBody &b, CodePage *codePage, DrawingBuild *d) {
  switch (opcode) {
    case QPW_OP_ELLIPSE:
      AddBoxFigure(FigureKind::kEllipse, b, d);
      break;
    case QPW_OP_LINE:
      AddBoxFigure(FigureKind::kLine, b, d);
      break;
    case QPW_OP_RECTANGLE:
      AddBoxFigure(FigureKind::kRectangle, b, d);
      break;
    case QPW_OP_POLYGON_BEGIN:
      // A record that is too short leaves the polygon closed, so the points and the end that
      // follow are ignored. A new beginning also discards the points of a polygon that was not
      // ended.
      d->polygonOpen = b.Has(0, QPW_POLYGON_BEGIN_SIZE);
      d->polygonMode = d->polygonOpen ? b.U16(QPW_POLYGON_MODE) : 0;
      d->polygonCount = d->polygonOpen ? b.U16(QPW_POLYGON_COUNT) : 0;
      d->polygonPoints.clear();
      break;
    case QPW_OP_POLYGON_POINTS:
      AddPolygonPoints(b, d);
      break;
    case QPW_OP_POLYGON_END:
      EndPolygon(d);
      break;
    case QPW_OP_PATH_BEGIN:
      d->pathOpen = true;
      d->pathArcs.clear();
      break;
    case QPW_OP_ARC:
    case QPW_OP_ARC_REVERSE:
      AddArc(opcode, b, d);
      break;
    case QPW_OP_PATH_END:
      // The arcs move to endedArcs so that another path can be gathered while this one waits to be
      // drawn. An end without a beginning changes nothing and keeps a path already waiting.
      if (d->pathOpen) {
        d->endedArcs = std::move(d->pathArcs);
        d->pathArcs.clear();
        d->pathOpen = false;
        d->pathEnded = true;
      }
      break;
    case QPW_OP_PATH_DRAW:
      AddPathDraw(b, d);
      break;
    case QPW_OP_TEXT:
    case QPW_OP_PIE_LABEL:
      AddText(opcode, b, codePage, d);
      break;
    case QPW_OP_PIE_SLICE:
      if (b.Has(0, QPW_ARC_SIZE)) {
        Figure f = NewFigure(FigureKind::kPieSlice, *d);
        f.box = BoxAt(b, 0);
        f.first = b.I16(QPW_ARC_FIRST_ANGLE);
        f.second = b.I16(QPW_ARC_SECOND_ANGLE);
        d->drawing.figures.push_back(std::move(f));
      }
      break;
    default:
      break;
  }
}

}  // namespace

Rgb ColourOf(uint32_t colour, const std::vector<Rgb> &palette) {
  // 0x01000005 is palette entry 5, while 0x000000FF has no tag and gives r 255, g 0, b 0. Any
  // other top byte is ignored.
  if ((colour & 0xFF000000u) == kPaletteIndexTag) {
    const size_t index = colour & 0xFFFFu;
    return index < palette.size() ? palette[index] : Rgb{};
  }
  return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
          static_cast<uint8_t>(colour >> 16)};
}

void ApplyDrawingCall(const HostCall &call, CodePage *codePage, DrawingBuild *drawing) {
  const RecordBody body{call.record};
  switch (call.id) {
    case SO_BEGIN_PALETTE:
      // Figures already added keep their raw colour values, so a tagged one refers to whatever
      // palette is passed to ColourOf later.
      drawing->drawing.palette.clear();
      break;
    case SO_PALETTE_ENTRY:
      if (drawing->drawing.palette.size() < kMaxPaletteEntries) {
        drawing->drawing.palette.push_back({static_cast<uint8_t>(call.args[0]),
                                            static_cast<uint8_t>(call.args[1]),
                                            static_cast<uint8_t>(call.args[2])});
      }
      break;
    case SO_SET_DRAWING_FRAME:
      ApplyFrame(body, drawing);
      break;
    case SO_DRAW_ATTR:
      ApplyAttr(call.args[0], body, codePage, &drawing->current);
      break;
    case SO_DRAW_OP:
      ApplyOp(call.args[0], body, codePage, drawing);
      break;
    case SO_EMIT_BREAK:
      if (call.args[0] == QPW_BREAK_DRAWING) {
        // Only marks the drawing; calls that come after the break are still applied.
        drawing->drawing.complete = true;
      }
      break;
    default:
      break;
  }
}

}  // namespace qpwhost
