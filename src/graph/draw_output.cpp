/*
 * Turns drawing requests into attribute and operation records, passed on through CallDrawAttr and
 * CallDrawOp. Pen, brush, font and text anchor live as byte records in the filter state: their
 * setters only change bytes there, and a pen, brush or font goes out when its Send function passes
 * on the whole record. So set first, then send, then draw; a field not set again keeps its earlier
 * value. Shapes are built in local buffers, while both text functions share textScratch.
 */
#include "graph/draw_output.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/routines.h"

namespace qpw {
namespace {

// Marker styles 0, 2, 4, 6 and 13 are filled; the others up to 15 hollow.
constexpr uint16_t kMarkerStyleCount = 16;
constexpr int8_t kMarkerBrush[kMarkerStyleCount] = {
    QPW_BRUSH_SOLID,  QPW_BRUSH_HOLLOW, QPW_BRUSH_SOLID,  QPW_BRUSH_HOLLOW,
    QPW_BRUSH_SOLID,  QPW_BRUSH_HOLLOW, QPW_BRUSH_SOLID,  QPW_BRUSH_HOLLOW,
    QPW_BRUSH_HOLLOW, QPW_BRUSH_HOLLOW, QPW_BRUSH_HOLLOW, QPW_BRUSH_HOLLOW,
    QPW_BRUSH_HOLLOW, QPW_BRUSH_SOLID,  QPW_BRUSH_HOLLOW, QPW_BRUSH_HOLLOW};

void PutI16(uint8_t *buf, size_t offset, int16_t value) {
  PutU16(buf, offset, static_cast<uint16_t>(value));
}

void PutBox(uint8_t *buf, const Box &box) {
  PutI16(buf, QPW_BOX_X1, box.x1);
  PutI16(buf, QPW_BOX_Y1, box.y1);
  PutI16(buf, QPW_BOX_X2, box.x2);
  PutI16(buf, QPW_BOX_Y2, box.y2);
}

void SendBoxOp(uint16_t opcode, const Box &box, FilterState *st) {
  uint8_t body[QPW_BOX_SIZE];
  PutBox(body, box);
  CallDrawOp(opcode, QPW_BOX_SIZE, body, st);
}

void SendTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                  FilterState *st) {
  const Point16 points[] = {{x1, y1}, {x2, y2}, {x3, y3}};
  SendPolygon(points, 3, st);
}

}  // namespace

void SetPenStyle(uint16_t style, FilterState *st) {
  PutU16(st->penRec, QPW_PEN_STYLE, style);
}

void SetPenWidth(int16_t width, FilterState *st) {
  PutI16(st->penRec, QPW_PEN_WIDTH_X, width);
  PutI16(st->penRec, QPW_PEN_WIDTH_Y, width);
}

void SetPenColour(uint32_t colour, FilterState *st) {
  PutU32(st->penRec, QPW_PEN_COLOUR, colour);
}

void SendPen(FilterState *st) {
  CallDrawAttr(QPW_ATTR_PEN, QPW_PEN_SIZE, st->penRec, st);
}

// Overwrites style, width and colour in the shared pen record, so a later SendPen repeats this
// black outline unless the fields are set again.
void SendOutlinePen(int16_t width, FilterState *st) {
  SetPenStyle(0, st);
  SetPenWidth(width, st);
  SetPenColour(QPW_COLOUR_BLACK, st);
  SendPen(st);
}

void SetBrushStyle(uint16_t style, FilterState *st) {
  PutU16(st->brushRec, QPW_BRUSH_STYLE, style);
}

// Reads the record back, so that a renderer can tell after drawing whether it has a hatch
// background to end, as DrawBar does.
uint16_t BrushStyle(const FilterState *st) {
  return GetU16(st->brushRec, QPW_BRUSH_STYLE);
}

void SetBrushColour(uint32_t colour, FilterState *st) {
  PutU32(st->brushRec, QPW_BRUSH_COLOUR, colour);
}

void SetBrushHatch(uint16_t hatch, FilterState *st) {
  PutU16(st->brushRec, QPW_BRUSH_HATCH, hatch);
}

void SendBrush(FilterState *st) {
  CallDrawAttr(QPW_ATTR_BRUSH, QPW_BRUSH_SIZE, st->brushRec, st);
}

// Changes the record only; the caller still has to call SendBrush. The series index is used
// unchecked, so it must lie within the section's series array.
void SetSeriesBrush(int series, FilterState *st) {
  const SeriesRec &rec = st->section.graph.series[series];
  if (rec.fillPattern == QPW_FILL_SOLID_PATTERN) {
    SetBrushStyle(QPW_BRUSH_SOLID, st);
  } else {
    SetBrushStyle(QPW_BRUSH_HATCHED, st);
    SetBrushHatch(static_cast<uint16_t>(rec.fillPattern % QPW_HATCH_COUNT), st);
  }
  SetBrushColour(rec.fillColour, st);
}

void SetFontHeight(int16_t height, FilterState *st) {
  PutI16(st->fontRec, QPW_LOGFONT_HEIGHT, height);
}

void SetFontEscapement(int16_t escapement, FilterState *st) {
  PutI16(st->fontRec, QPW_LOGFONT_ESCAPEMENT, escapement);
}

void SendFont(FilterState *st) {
  CallDrawAttr(QPW_ATTR_FONT, QPW_LOGFONT_SIZE, st->fontRec, st);
}

void SendHatchBackground(uint16_t value, FilterState *st) {
  uint8_t body[QPW_HATCH_BACKGROUND_SIZE];
  PutU16(body, 0, value);
  CallDrawAttr(QPW_ATTR_HATCH_BACKGROUND, QPW_HATCH_BACKGROUND_SIZE, body, st);
}

void SetTextAnchor(int16_t x, int16_t y, uint16_t align, FilterState *st) {
  PutI16(st->textAnchor, QPW_OPTEXT_X, x);
  PutI16(st->textAnchor, QPW_OPTEXT_Y, y);
  PutU16(st->textAnchor, QPW_OPTEXT_ALIGN, align);
}

// The text ends at the first zero byte, at capacity or at kMaxDrawTextLength, whichever comes
// first, so it needs no terminator if capacity is right. It must not lie in textScratch, because
// the header is copied there first.
uint16_t DrawText(const char *text, size_t capacity, FilterState *st) {
  size_t n = 0;
  while (n < capacity && n < kMaxDrawTextLength && text[n] != 0) {
    ++n;
  }
  // Stored before the header is copied below, so that the copy carries this length; an empty text
  // sets it to 0 and sends nothing.
  PutU16(st->textAnchor, QPW_OPTEXT_LENGTH, static_cast<uint16_t>(n));
  if (n == 0) {
    return 0;
  }
  uint8_t *body = st->textScratch;
  std::memcpy(body, st->textAnchor, QPW_OPTEXT_HEADER_SIZE);
  std::memcpy(body + QPW_OPTEXT_TEXT, text, n);
  body[QPW_OPTEXT_TEXT + n] = 0;
  CallDrawOp(QPW_OP_TEXT, static_cast<uint16_t>(QPW_OPTEXT_HEADER_SIZE + n), body, st);
  return static_cast<uint16_t>(n);
}

void SendLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FilterState *st) {
  SendBoxOp(QPW_OP_LINE, Box{x1, y1, x2, y2}, st);
}

void SendRectangle(const Box &box, FilterState *st) {
  SendBoxOp(QPW_OP_RECTANGLE, box, st);
}

void SendEllipse(const Box &box, FilterState *st) {
  SendBoxOp(QPW_OP_ELLIPSE, box, st);
}

// Sends three operations in fixed order: begin with mode and count, the points, end. Points past
// kPointListSize are dropped, which keeps the local buffer from overflowing and the header's count
// equal to the points sent.
void SendPolygon(const Point16 *points, uint16_t count, FilterState *st) {
  if (count > kPointListSize) {
    count = kPointListSize;
  }
  uint8_t header[QPW_POLYGON_BEGIN_SIZE];
  PutU16(header, QPW_POLYGON_MODE, QPW_POLYGON_FILL_MODE);
  PutU16(header, QPW_POLYGON_COUNT, count);
  CallDrawOp(QPW_OP_POLYGON_BEGIN, QPW_POLYGON_BEGIN_SIZE, header, st);
  uint8_t body[kPointListSize * QPW_POINT_SIZE];
  for (uint16_t i = 0; i < count; ++i) {
    PutI16(body, size_t{i} * QPW_POINT_SIZE + QPW_POINT_X, points[i].x);
    PutI16(body, size_t{i} * QPW_POINT_SIZE + QPW_POINT_Y, points[i].y);
  }
  CallDrawOp(QPW_OP_POLYGON_POINTS, static_cast<uint16_t>(count * QPW_POINT_SIZE), body, st);
  CallDrawOp(QPW_OP_POLYGON_END, 0, nullptr, st);
}

// Draws the parallelogram between the edge a-b and the same edge moved by d in +x and -y. For
// (10,50)-(30,50) and d = 5 the far corners are (35,45) and (15,45); b's moved point comes before
// a's, so the outline does not cross itself.
void SendDepthFace(int16_t ax, int16_t ay, int16_t bx, int16_t by, int32_t d, FilterState *st) {
  const Point16 points[] = {
      {ax, ay}, {bx, by}, {Wrap16(bx + d), Wrap16(by - d)}, {Wrap16(ax + d), Wrap16(ay - d)}};
  SendPolygon(points, 4, st);
}

void SendArcOp(uint16_t opcode, const Box &box, int16_t first, int16_t second, FilterState *st) {
  uint8_t body[QPW_ARC_SIZE];
  PutBox(body, box);
  PutI16(body, QPW_ARC_FIRST_ANGLE, first);
  PutI16(body, QPW_ARC_SECOND_ANGLE, second);
  CallDrawOp(opcode, QPW_ARC_SIZE, body, st);
}

void SendPathBegin(const Box &box, FilterState *st) {
  uint8_t body[QPW_PATH_BEGIN_SIZE];
  PutU16(body, QPW_PATH_SIZE_FIELD, QPW_PATH_BEGIN_SIZE);
  PutI16(body, QPW_PATH_X1, box.x1);
  PutI16(body, QPW_PATH_Y1, box.y1);
  PutI16(body, QPW_PATH_X2, box.x2);
  PutI16(body, QPW_PATH_Y2, box.y2);
  PutU16(body, QPW_PATH_RESERVED, 0);
  CallDrawOp(QPW_OP_PATH_BEGIN, QPW_PATH_BEGIN_SIZE, body, st);
}

void SendPathEnd(FilterState *st) {
  CallDrawOp(QPW_OP_PATH_END, 0, nullptr, st);
}

void SendPathDraw(FilterState *st) {
  uint8_t body[QPW_PATH_DRAW_SIZE];
  PutU16(body, QPW_PATH_DRAW_MODE, QPW_PATH_FILL_MODE);
  CallDrawOp(QPW_OP_PATH_DRAW, QPW_PATH_DRAW_SIZE, body, st);
}

// Unlike DrawText, takes the length as given and does not stop at a zero byte, so text must hold
// that many readable bytes.
void SendPieLabel(const Box &box, int16_t angle, uint16_t align, const char *text, size_t length,
                  FilterState *st) {
  // Leaves room in the scratch buffer for the header and the terminator; longer labels are cut.
  constexpr size_t kMaxLength = kTextScratchSize - QPW_PIE_LABEL_HEADER_SIZE - 1;
  if (length > kMaxLength) {
    length = kMaxLength;
  }
  if (length == 0) {
    return;
  }
  uint8_t *body = st->textScratch;
  PutBox(body, box);
  PutI16(body, QPW_PIE_LABEL_ANGLE, angle);
  PutU16(body, QPW_PIE_LABEL_RESERVED, 0);
  PutU16(body, QPW_PIE_LABEL_ALIGN, align);
  PutU16(body, QPW_PIE_LABEL_LENGTH, static_cast<uint16_t>(length));
  std::memcpy(body + QPW_PIE_LABEL_TEXT, text, length);
  body[QPW_PIE_LABEL_TEXT + length] = 0;
  CallDrawOp(QPW_OP_PIE_LABEL, static_cast<uint16_t>(QPW_PIE_LABEL_HEADER_SIZE + length), body, st);
}

// Leaves the series' colours in the shared pen and brush records. The pen width is not set here,
// so the last one set applies.
void DrawMarker(const Box &box, uint16_t style, uint16_t series, FilterState *st) {
  const SeriesRec &rec = st->section.graph.series[series % kMaxSeries];
  if (style < kMarkerStyleCount) {
    SetBrushStyle(static_cast<uint16_t>(kMarkerBrush[style]), st);
  }
  // Runs after the table lookup so that a hatch pattern wins: even a hollow style then gets the
  // hatched brush.
  if (rec.fillPattern != QPW_FILL_SOLID_PATTERN) {
    SetBrushStyle(QPW_BRUSH_HATCHED, st);
    SetBrushHatch(static_cast<uint16_t>(rec.fillPattern % QPW_HATCH_COUNT), st);
  }
  SetPenStyle(0, st);
  SetPenColour(rec.edgeColour, st);
  SetBrushColour(rec.fillColour, st);
  SendPen(st);
  SendBrush(st);

  const int16_t x1 = box.x1;
  const int16_t y1 = box.y1;
  const int16_t x2 = box.x2;
  const int16_t y2 = box.y2;
  // The sum is an int, so it cannot overflow, and its half fits 16 bits again; 10 and 15 give 12.
  const auto mx = static_cast<int16_t>((x1 + x2) / 2);
  const auto my = static_cast<int16_t>((y1 + y2) / 2);
  switch (style) {
    case 0:
    case 1:
      SendRectangle(box, st);
      break;
    case 2:
    case 3:
      // The apex lies in the middle of the y2 edge; styles 6 and 7 put it on the y1 edge.
      SendTriangle(mx, y2, x2, y1, x1, y1, st);
      break;
    case 6:
    case 7:
      SendTriangle(mx, y1, x2, y2, x1, y2, st);
      break;
    case 8:
    case 9:
      SendLine(x1, my, x2, my, st);
      SendLine(mx, y1, mx, y2, st);
      if (style == 9) {
        SendRectangle(box, st);
      }
      break;
    case 10:
    case 11:
      SendLine(x1, y1, x2, y2, st);
      SendLine(x2, y1, x1, y2, st);
      if (style == 11) {
        SendRectangle(Box{x2, y1, x1, y2}, st);
      }
      break;
    case 12:
    case 13: {
      // The points run along y1, then diagonally to x1 on y2, so two edges cross in the middle and
      // the shape is an hourglass, not a rectangle.
      const Point16 points[] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
      SendPolygon(points, 4, st);
      break;
    }
    case 14:
      SendLine(mx, y1, mx, y2, st);
      break;
    case 15:
      SendLine(x1, my, x2, my, st);
      break;
    default:  // 4, 5 and every style past the table: a circle
      SendEllipse(box, st);
      break;
  }
}

}  // namespace qpw
