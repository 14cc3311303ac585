/*
 * Keeps the drawing frame as a byte record inside the graph section and sends a fixed colour
 * table. SetUpGraph resets the frame before reading a definition, lets the legend extend it, and
 * then passes the same bytes to CallSetDrawingFrame.
 */
#include "graph/drawing_frame.h"

#include "core/byte_order.h"
#include "core/routines.h"

namespace qpw {
namespace {

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// SendPalette passes no index with an entry, so a colour's position here is its number; inserting
// or reordering entries renumbers the rest.
constexpr Colour kPalette[16] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},     {0, 255, 0},
                                 {0, 0, 255},   {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
                                 {128, 0, 0},   {0, 128, 0},     {0, 0, 128},     {128, 128, 0},
                                 {128, 0, 128}, {0, 128, 128},   {128, 128, 128}, {192, 192, 192}};

// The cast restores the sign of a stored edge: -500 is held as 65036 and reads back as -500.
int16_t FrameEdge(const FilterState *st, size_t offset) {
  return static_cast<int16_t>(GetU16(st->section.graph.drawingFrame, offset));
}

void SetFrameEdge(FilterState *st, size_t offset, int16_t value) {
  PutU16(st->section.graph.drawingFrame, offset, static_cast<uint16_t>(value));
}

}  // namespace

// Must run for each graph before ExtendFrame, which only grows the frame and would otherwise keep
// the previous graph's extent.
void ResetFrame(FilterState *st) {
  uint8_t *frame = st->section.graph.drawingFrame;
  PutU16(frame, QPW_FRAME_SIZE_FIELD, QPW_FRAME_SIZE);
  SetFrameEdge(st, QPW_FRAME_LEFT, -500);
  SetFrameEdge(st, QPW_FRAME_TOP, -500);
  SetFrameEdge(st, QPW_FRAME_RIGHT, 3000);
  SetFrameEdge(st, QPW_FRAME_BOTTOM, 2000);
  PutU16(frame, QPW_FRAME_UNITS_X, 144);
  PutU16(frame, QPW_FRAME_UNITS_Y, 144);
  PutU16(frame, QPW_FRAME_MODE, 2);
  PutU32(frame, QPW_FRAME_BACKGROUND, 0xFFFFFF);
}

Rect16 FrameRect(const FilterState *st) {
  return Rect16{FrameEdge(st, QPW_FRAME_LEFT), FrameEdge(st, QPW_FRAME_TOP),
                FrameEdge(st, QPW_FRAME_RIGHT), FrameEdge(st, QPW_FRAME_BOTTOM)};
}

// Each edge is tested on its own: after a reset, a rectangle from left 100 to right 3200 moves the
// right edge from 3000 to 3200 and leaves the left at -500.
void ExtendFrame(const Rect16 &rect, FilterState *st) {
  const Rect16 frame = FrameRect(st);
  if (rect.left < frame.left) {
    SetFrameEdge(st, QPW_FRAME_LEFT, rect.left);
  }
  if (rect.top < frame.top) {
    SetFrameEdge(st, QPW_FRAME_TOP, rect.top);
  }
  if (rect.right > frame.right) {
    SetFrameEdge(st, QPW_FRAME_RIGHT, rect.right);
  }
  if (rect.bottom > frame.bottom) {
    SetFrameEdge(st, QPW_FRAME_BOTTOM, rect.bottom);
  }
}

void SendPalette(FilterState *st) {
  CallBeginPalette(st);
  for (const Colour &colour : kPalette) {
    CallPaletteEntry(colour.red, colour.green, colour.blue, st);
  }
  CallEndPalette(st);
}

}  // namespace qpw
