/*
 * Turns one host call into a single-line JSON object. FormatTraceLine opens a Line with a brace,
 * names the routine, lets the call id choose which arguments, texts and record fields to decode,
 * and closes the object after an optional hex dump of the record. The decoders append to that same
 * Line, so the order of the calls is the order of the output. Numeric fields at fixed offsets are
 * left out when the record is too short to hold them.
 */
#include "host/write/trace.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "host/session/record_body.h"

namespace qpwhost {
namespace {

// Builds the object by appending to `out`, which must start as "{": Key tells the first field from
// later ones by the length alone. Code that appends to `out` directly must call Key first and then
// add exactly one JSON value.
struct Line {
  std::string out;

  void Key(const char *key) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
  }
  void Number(const char *key, int64_t value) {
    Key(key);
    out += std::to_string(value);
  }
  void String(const char *key, const std::vector<uint8_t> &text) {
    Key(key);
    out += JsonString(text);
  }
  // Appends the name unescaped, so it suits fixed names such as those from DrawOpName; text from a
  // call goes through String.
  void Name(const char *key, const char *name) {
    Key(key);
    out += '"';
    out += name;
    out += '"';
  }
  void Hex(const char *key, const std::vector<uint8_t> &bytes) {
    static const char kDigits[] = "0123456789abcdef";
    Key(key);
    out += '"';
    // High nibble first, two digits a byte: 0x4B gives 4b. No bytes give an empty string.
    for (uint8_t byte : bytes) {
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
    out += '"';
  }
  void Double(const char *key, double value) {
    Key(key);
    // JSON has no literal for NaN or the infinities, so they go out as strings.
    if (std::isnan(value)) {
      out += "\"nan\"";
    } else if (std::isinf(value)) {
      out += value < 0 ? "\"-inf\"" : "\"inf\"";
    } else {
      char buf[32];
      // Without a precision, to_chars gives the shortest digits that read back as the same double,
      // whatever the locale, and at most 24 characters. It writes no terminator, hence the append
      // up to result.ptr.
      const auto result = std::to_chars(buf, buf + sizeof buf, value);
      out.append(buf, result.ptr);
    }
  }
  // A decoded field of the body, when it lies within it.
  void U16(const char *key, const RecordBody &body, size_t offset) {
    if (body.Has(offset, 2)) {
      Number(key, body.U16(offset));
    }
  }
  void I16(const char *key, const RecordBody &body, size_t offset) {
    if (body.Has(offset, 2)) {
      Number(key, body.I16(offset));
    }
  }
  void U32(const char *key, const RecordBody &body, size_t offset) {
    if (body.Has(offset, 4)) {
      Number(key, body.U32(offset));
    }
  }
  // The second key is fixed, so a line can take one such text before keys repeat.
  void Text(const char *key, const std::vector<uint8_t> &text) {
    String(key, text);
    Hex("texthex", text);
  }
};

// The word at `offset` is the low half of the double. The caller must have checked that 8 bytes
// lie there.
double DoubleAt(const RecordBody &body, size_t offset) {
  const uint64_t bits = body.U32(offset) | (static_cast<uint64_t>(body.U32(offset + 4)) << 32);
  double value = 0;
  // Copying reinterprets the bits without breaking the aliasing rules: 0x3FF0000000000000 becomes
  // 1.0.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void DataCellFields(Line &line, const RecordBody &cell) {
  line.U16("kind", cell, QPW_CELL_KIND);
  line.U16("displayType", cell, QPW_CELL_DISPLAY_TYPE);
  line.U32("flags", cell, QPW_CELL_DISPLAY_FLAGS);
  line.U16("precision", cell, QPW_CELL_PRECISION);
  line.U16("alignment", cell, QPW_CELL_ALIGNMENT);
  line.U16("attributes", cell, QPW_CELL_ATTRIBUTES);
  // The kind decides how the value is read, so without it there is no value to show.
  if (!cell.Has(QPW_CELL_KIND, 2)) {
    return;
  }
  const uint32_t kind = cell.U16(QPW_CELL_KIND);
  if (kind == QPW_CELL_INTEGER && cell.Has(QPW_CELL_VALUE, 4)) {
    // The 32 bits are shown as signed: 0xFFFFFFFF comes out as -1. Kinds other than integer and
    // float get no value field.
    line.Number("value", static_cast<int32_t>(cell.U32(QPW_CELL_VALUE)));
  } else if (kind == QPW_CELL_FLOAT && cell.Has(QPW_CELL_VALUE, 8)) {
    line.Double("value", DoubleAt(cell, QPW_CELL_VALUE));
  }
}

// OpText: i16 x, i16 y, u16 alignment, u16 n, n text bytes.
// OpPieLabel: i16 x1, y1, x2, y2, i16 angle, u16 0, u16 alignment, u16 n, text.
void DrawOpFields(Line &line, const RecordBody &body, uint32_t opcode) {
  if (opcode == QPW_OP_TEXT) {
    line.I16("x", body, 0);
    line.I16("y", body, 2);
    line.U16("align", body, 4);
    // The count at 6 must be readable before it can size the text that starts at 8.
    if (body.Has(6, 2)) {
      line.String("text", body.Slice(8, body.U16(6)));
    }
    return;
  }
  if (opcode == QPW_OP_PIE_LABEL) {
    // The corners form one array, so either all 8 bytes are there or the key is omitted.
    if (body.Has(0, 8)) {
      line.Key("box");
      line.out += '[' + std::to_string(body.I16(0)) + ',' + std::to_string(body.I16(2)) + ',' +
                  std::to_string(body.I16(4)) + ',' + std::to_string(body.I16(6)) + ']';
    }
    line.I16("angle", body, 8);
    line.U16("align", body, 12);
    if (body.Has(14, 2)) {
      line.String("text", body.Slice(16, body.U16(14)));
    }
    return;
  }
  // Other opcodes, unknown ones included, are listed as signed words. A trailing odd byte is
  // dropped, so 5 bytes give two numbers, and an empty body gives [].
  line.Key("args");
  line.out += '[';
  for (size_t offset = 0; body.Has(offset, 2); offset += 2) {
    if (offset > 0) {
      line.out += ',';
    }
    line.out += std::to_string(body.I16(offset));
  }
  line.out += ']';
}

// PenRec: u16 style, i16 width x, i16 width y, u16 0, u32 colour.
// BrushRec: u16 style, u16 0, u32 colour, u16 hatch. FontRec: LOGFONT, face at 18.
void DrawAttrFields(Line &line, const RecordBody &body, uint32_t kind) {
  switch (kind) {
    case QPW_ATTR_PEN:
      line.U16("style", body, 0);
      // Shows the x width; the y width at 4 appears in the hex dump alone.
      line.I16("width", body, 2);
      line.U32("colour", body, 8);
      break;
    case QPW_ATTR_BRUSH:
      line.U16("style", body, 0);
      line.U32("colour", body, 4);
      line.U16("hatch", body, 8);
      break;
    case QPW_ATTR_FONT:
      line.I16("height", body, 0);
      line.I16("escapement", body, 4);
      if (body.Has(18, 0)) {
        line.String("face", body.Text(18, 32));
      }
      break;
    case QPW_ATTR_HATCH_BACKGROUND:
      line.U16("value", body, 0);
      break;
    default:
      break;
  }
}

}  // namespace

std::string JsonString(const std::vector<uint8_t> &text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (uint8_t byte : text) {
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  out += '"';
  return out;
}

const char *DrawOpName(uint32_t opcode) {
  switch (opcode) {
    case QPW_OP_ELLIPSE:
      return "Ellipse";
    case QPW_OP_LINE:
      return "Line";
    case QPW_OP_POLYGON_BEGIN:
      return "PolygonBegin";
    case QPW_OP_POLYGON_POINTS:
      return "PolygonPoints";
    case QPW_OP_POLYGON_END:
      return "PolygonEnd";
    case QPW_OP_RECTANGLE:
      return "Rectangle";
    case QPW_OP_PATH_BEGIN:
      return "PathBegin";
    case QPW_OP_PATH_END:
      return "PathEnd";
    case QPW_OP_PATH_DRAW:
      return "PathDraw";
    case QPW_OP_TEXT:
      return "Text";
    case QPW_OP_ARC:
      return "Arc";
    case QPW_OP_PIE_SLICE:
      return "PieSlice";
    case QPW_OP_ARC_REVERSE:
      return "ArcReverse";
    case QPW_OP_PIE_LABEL:
      return "PieLabel";
    default:
      return "Unknown";
  }
}

const char *DrawAttrName(uint32_t kind) {
  switch (kind) {
    case QPW_ATTR_FONT:
      return "Font";
    case QPW_ATTR_PEN:
      return "Pen";
    case QPW_ATTR_BRUSH:
      return "Brush";
    case QPW_ATTR_HATCH_BACKGROUND:
      return "HatchBackground";
    default:
      return "Unknown";
  }
}

std::string FormatTraceLine(const HostCall &call) {
  Line line{"{"};
  const char *name = RoutineName(call.id);
  line.Name("fn", name ? name : "Unknown");
  const RecordBody record{call.record};
  // Set by the cases whose record is to be dumped; the dump waits until after the switch so that
  // decoded fields precede it.
  bool hex = false;
  switch (call.id) {
    case SO_SET_SECTION_TYPE:
      line.Number("type", call.args[0]);
      break;
    case SO_SET_SECTION_NAME:
      line.Text("name", call.text);
      break;
    case SO_EMIT_COLUMN:
      line.U32("width", record, QPW_COLUMN_WIDTH);
      line.String("name", record.Text(QPW_COLUMN_NAME, QPW_COLUMN_INFO_SIZE - QPW_COLUMN_NAME));
      hex = true;
      break;
    case SO_SET_DATE_ORIGIN:
      line.Number("day", call.args[0]);
      break;
    case SO_QUERY_HOST:
      line.Number("question", call.args[0]);
      // The answer packs two numbers, the first in the low 16 bits: 0x00050002 gives first 2 and
      // last 5.
      line.Number("first", call.answer & 0xFFFFu);
      line.Number("last", call.answer >> 16);
      break;
    case SO_EMIT_DATA_CELL:
      DataCellFields(line, record);
      hex = true;
      break;
    case SO_EMIT_TEXT_CELL:
      line.U16("alignment", record, QPW_TEXT_ALIGNMENT);
      line.U16("attributes", record, QPW_TEXT_ATTRIBUTES);
      line.Number("count", call.args[0]);
      line.Number("more", call.args[1]);
      line.Text("text", call.text);
      hex = true;
      break;
    case SO_EMIT_TEXT_MORE:
      line.Number("count", call.args[0]);
      line.Number("more", call.args[1]);
      line.Text("text", call.text);
      break;
    case SO_EMIT_BREAK:
      line.Number("kind", call.args[0]);
      line.Number("ret", call.result);
      break;
    case SO_PALETTE_ENTRY:
      line.Number("r", call.args[0]);
      line.Number("g", call.args[1]);
      line.Number("b", call.args[2]);
      break;
    case SO_SET_DRAWING_FRAME:
      line.I16("left", record, QPW_FRAME_LEFT);
      line.I16("top", record, QPW_FRAME_TOP);
      line.I16("right", record, QPW_FRAME_RIGHT);
      line.I16("bottom", record, QPW_FRAME_BOTTOM);
      hex = true;
      break;
    case SO_DRAW_OP:
      line.Number("opcode", call.args[0]);
      line.Name("op", DrawOpName(call.args[0]));
      // This is the length as passed; the decoder below is bounded by the record itself, not by
      // this number.
      line.Number("length", call.args[1]);
      DrawOpFields(line, record, call.args[0]);
      hex = true;
      break;
    case SO_DRAW_ATTR:
      line.Number("kind", call.args[0]);
      line.Name("attr", DrawAttrName(call.args[0]));
      line.Number("length", call.args[1]);
      DrawAttrFields(line, record, call.args[0]);
      hex = true;
      break;
    default:
      break;
  }
  if (hex) {
    line.Hex("hex", call.record);
  }
  line.out += '}';
  return line.out;
}

}  // namespace qpwhost
