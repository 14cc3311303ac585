// The drawing-command stream: the pen, brush and font records kept in the
// state block, the senders of every opcode and attribute, DrawText and
// DrawMarker. Nothing else in the library builds a drawing body.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Two opposite corners of a rectangle, ellipse box or line, in no order.
struct Box {
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
};

// Drawing geometry is 16-bit: a coordinate computed in a wider type wraps.
inline int16_t Wrap16(int64_t value) {
  return static_cast<int16_t>(value);
}
// A product or difference that is defined as 32-bit wraps to 32 bits.
inline int32_t Wrap32(int64_t value) {
  return static_cast<int32_t>(value);
}

// Longest text DrawText sends: the 252-byte body holds the 8-byte header, the
// text and its NUL.
constexpr size_t kMaxDrawTextLength = kTextScratchSize - QPW_OPTEXT_HEADER_SIZE - 1;

// Pen record fields; SendPen sends the whole record.
void SetPenStyle(uint16_t style, FilterState *st);
// Sets the width x and the width y.
void SetPenWidth(int16_t width, FilterState *st);
void SetPenColour(uint32_t colour, FilterState *st);
void SendPen(FilterState *st);
// Style 0, the given width, black; sent.
void SendOutlinePen(int16_t width, FilterState *st);

// Brush record fields; SendBrush sends the whole record.
void SetBrushStyle(uint16_t style, FilterState *st);
uint16_t BrushStyle(const FilterState *st);
void SetBrushColour(uint32_t colour, FilterState *st);
void SetBrushHatch(uint16_t hatch, FilterState *st);
void SendBrush(FilterState *st);
// The fill of series record `series` (below kMaxSeries): solid for fill
// pattern 154, else hatched with hatch pattern mod 6; colour fillColour. Not sent.
void SetSeriesBrush(int series, FilterState *st);

// Font record fields; SendFont sends the whole record.
void SetFontHeight(int16_t height, FilterState *st);
void SetFontEscapement(int16_t escapement, FilterState *st);
void SendFont(FilterState *st);

// AttrHatchBackground with QPW_HATCH_BACKGROUND_BEGIN or _END.
void SendHatchBackground(uint16_t value, FilterState *st);

// Position and alignment of the next DrawText.
void SetTextAnchor(int16_t x, int16_t y, uint16_t align, FilterState *st);
// Sends `text` (its bytes before the NUL, at most `capacity` and at most
// kMaxDrawTextLength of them) at textAnchor and returns its length, which
// textAnchor also records; an empty text sends nothing.
uint16_t DrawText(const char *text, size_t capacity, FilterState *st);

void SendLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FilterState *st);
void SendRectangle(const Box &box, FilterState *st);
void SendEllipse(const Box &box, FilterState *st);
// OpPolygonBegin, OpPolygonPoints, OpPolygonEnd; at most kPointListSize points.
void SendPolygon(const Point16 *points, uint16_t count, FilterState *st);

// The face of a 3-D bar: a four-point polygon from the edge a-b to the same
// edge moved right and up by the depth d: a, b, b + (d, -d), a + (d, -d).
void SendDepthFace(int16_t ax, int16_t ay, int16_t bx, int16_t by, int32_t d, FilterState *st);

// The pie commands: OpPieSlice, OpArc or OpArcReverse with the box of the
// ellipse and two angles; the outline path; a label on the ellipse of `box`.
void SendArcOp(uint16_t opcode, const Box &box, int16_t first, int16_t second, FilterState *st);
void SendPathBegin(const Box &box, FilterState *st);
void SendPathEnd(FilterState *st);
void SendPathDraw(FilterState *st);
// Sends nothing for an empty text; the text is cut to what the body holds.
void SendPieLabel(const Box &box, int16_t angle, uint16_t align, const char *text, size_t length,
                  FilterState *st);

// Draws marker symbol `style` of series record `series` inside `box`: sets and
// sends the pen (style 0, edgeColour, width as it is) and the brush, then the
// symbol's commands.
void DrawMarker(const Box &box, uint16_t style, uint16_t series, FilterState *st);

}  // namespace qpw
