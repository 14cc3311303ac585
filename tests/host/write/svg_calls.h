// Routine calls of a graph section, built byte by byte for the drawing and
// SVG tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/model/drawing.h"
#include "host/model/drawing_build.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace svgtest {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, low byte first. Negative coordinates go in as two's complement: -600 is
// 0xFDA8 and becomes the bytes A8 FD. Higher bits are dropped without notice.
inline void Put16(Bytes *b, int value) {
  b->push_back(static_cast<uint8_t>(value & 0xFF));
  b->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The low word goes first, so the whole value is little-endian.
inline void Put32(Bytes *b, uint32_t value) {
  Put16(b, static_cast<int>(value & 0xFFFF));
  Put16(b, static_cast<int>(value >> 16));
}

inline Bytes Words(std::initializer_list<int> words) {
  Bytes b;
  for (int w : words) {
    Put16(&b, w);
  }
  return b;
}

// The arguments fill the slots from 0 upwards; the list must not be longer than the args array, as
// nothing checks it.
inline HostCall Call(int32_t id, std::initializer_list<uint32_t> args = {}) {
  HostCall call;
  call.id = id;
  size_t i = 0;
  for (uint32_t a : args) {
    call.args[i++] = a;
  }
  return call;
}

// SoDrawOp or SoDrawAttr (`id`) with its opcode or kind and its body.
inline HostCall DrawCall(int32_t id, uint32_t code, const Bytes &body) {
  // The body's size travels as the second argument and must agree with the record set below.
  HostCall call = Call(id, {code, static_cast<uint32_t>(body.size())});
  call.record = body;
  return call;
}

inline HostCall Op(uint32_t opcode, const Bytes &body) {
  return DrawCall(SO_DRAW_OP, opcode, body);
}

inline HostCall Attr(uint32_t kind, const Bytes &body) {
  return DrawCall(SO_DRAW_ATTR, kind, body);
}

// The one width is written for both x and y; the body is 12 bytes with the colour last.
inline Bytes PenBody(int style, int width, uint32_t colour) {
  Bytes b = Words({style, width, width, 0});
  Put32(&b, colour);
  return b;
}

inline Bytes BrushBody(int style, uint32_t colour, int hatch) {
  Bytes b = Words({style, 0});
  Put32(&b, colour);
  Put16(&b, hatch);
  Put16(&b, 0);
  return b;
}

inline Bytes FontBody(int height, int escapement, const std::string &face = "Arial") {
  Bytes b = Words({height, 0, escapement, 0, 400});
  b.resize(QPW_LOGFONT_SIZE, 0);
  b[QPW_LOGFONT_PITCH_AND_FAMILY] = 16;
  // Stopping at 31 characters keeps a zero byte after the longest face name.
  for (size_t i = 0; i < face.size() && i < 31; ++i) {
    b[QPW_LOGFONT_FACE_NAME + i] = static_cast<uint8_t>(face[i]);
  }
  return b;
}

// The fourth word counts the bytes of text that follow the header. Tests that need a wrong count
// overwrite it afterwards.
inline Bytes TextBody(int x, int y, int align, const std::string &text) {
  Bytes b = Words({x, y, align, static_cast<int>(text.size())});
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

inline Bytes PieLabelBody(std::initializer_list<int> box, int angle, int align,
                          const std::string &text) {
  Bytes b = Words(box);
  Put16(&b, angle);
  Put16(&b, 0);
  Put16(&b, align);
  Put16(&b, static_cast<int>(text.size()));
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// Eight words and a four-byte colour make 20 bytes, which is also the value of the first word.
inline HostCall Frame(int left, int top, int right, int bottom) {
  HostCall call;
  call.id = SO_SET_DRAWING_FRAME;
  call.record = Words({20, left, top, right, bottom, 144, 144, 2});
  Put32(&call.record, 0xFFFFFFu);
  return call;
}

// Replays the calls in order on one build state, so that attributes, open polygons and paths carry
// over from call to call as they do within a section.
inline Drawing DrawingOf(const std::vector<HostCall> &calls) {
  DrawingBuild d;
  CodePageHolder codePage;
  OpenCodePage(kDefaultCodePage, &codePage.page);
  for (const HostCall &call : calls) {
    ApplyDrawingCall(call, &codePage.page, &d);
  }
  return d.drawing;
}

}  // namespace svgtest
}  // namespace qpwhost
