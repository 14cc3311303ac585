/*
 * Supports the drawing tests from both sides: it records what the drawing code really sends, and
 * builds the text it is expected to send. A DrawSession writes a small notebook into memory, opens
 * it through the host file layer and installs a handler that formats each host call into lines_,
 * which Take and TakeBrief hand over. A Stream appends lines in the same JSON form, with Op and
 * the head helpers supplying the common start. Tests compare the two as plain strings, so field
 * order, spacing and the length values here must match the recorded trace exactly.
 */
#include "draw_fixture.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "host/library/filter_api.h"
#include "host/write/trace.h"

namespace qpwtest {
namespace {

// Goes through the host's JsonString on the raw bytes, so escaping is not worked out separately
// here.
std::string Quoted(const std::string &text) {
  return qpwhost::JsonString(std::vector<uint8_t>(text.begin(), text.end()));
}

// Gives a JSON array without spaces: {1, 2} becomes "[1,2]" and an empty list "[]".
std::string Numbers(const std::vector<int> &values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    out += (i > 0 ? "," : "") + std::to_string(values[i]);
  }
  return out + "]";
}

// Leaves the JSON object open: the caller appends its own fields and the closing brace. The length
// is the attribute body's size in bytes.
std::string AttrHead(int kind, const char *name, int length) {
  return R"({"fn":"DrawAttr","kind":)" + std::to_string(kind) + R"(,"attr":")" + name +
         R"(","length":)" + std::to_string(length);
}

// Also leaves the object open for the caller. The length counts the bytes of the command's body,
// not its arguments.
std::string OpHead(int opcode, const char *name, size_t length) {
  return R"({"fn":"DrawOp","opcode":)" + std::to_string(opcode) + R"(,"op":")" + name +
         R"(","length":)" + std::to_string(length);
}

// The function-local static is built on the first call and then shared by every session.
const qpwhost::FilterApi &Api() {
  static const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  return api;
}

}  // namespace

DrawSession::DrawSession(const std::vector<qpwb::Cell> &cells) {
  std::vector<qpwb::Cell> sorted = cells;
  // Records go out by column, then by row. The stable sort keeps two cells at the same place in
  // the order the caller gave them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const qpwb::Cell &a, const qpwb::Cell &b) {
    return a.col != b.col ? a.col < b.col : a.row < b.row;
  });
  qpwb::NotebookBuilder nb;
  nb.Header();
  // Must be read after the header and before the first cell, as it becomes sheetPos[0]. With no
  // cells it is the position of the sheet-end record.
  const uint32_t firstCell = nb.Position();
  for (const qpwb::Cell &cell : sorted) {
    nb.CellRecord(cell, 0);
  }
  nb.SheetEnd().Eof();
  bytes_ = nb.Bytes();
  // The file is given a pointer into bytes_, which is a member and is not changed after this
  // point, so the pointer holds for the life of the session.
  file_ = qpwhost::MakeMemoryFile(bytes_.data(), bytes_.size());
  st_ = PxAllocProc();
  PxLocalUp(&file_.host, &local_, st_);
  // The handler captures this, so the session must stay at one address; the deleted copy
  // operations see to that.
  handle_ = qpwhost::InstallHostCalls(Api(), st_, [this](qpwhost::HostCall &call) {
    lines_.push_back(qpwhost::FormatTraceLine(call));
  });
  st_->file = local_;
  st_->sheetPos[0] = firstCell;
  DefaultGraph(st_);
}

// The handler goes first because it refers to this object. The state block is freed last, since
// PxLocalDown still takes it.
DrawSession::~DrawSession() {
  qpwhost::RemoveHostCalls(handle_);
  HostFile *host = nullptr;
  PxLocalDown(local_, &host, st_);
  PxFreeProc(st_);
}

// The swap leaves lines_ empty, so the next call returns just what was recorded in between.
Lines DrawSession::Take() {
  Lines out;
  out.swap(lines_);
  return out;
}

Lines DrawSession::TakeBrief() {
  Lines out = Take();
  for (std::string &line : out) {
    line = Brief(line);
  }
  return out;
}

// Sets the fields named here and leaves the others as they are. The values belong together:
// valueSpan is axisMax minus axisMin (100 - 0), and step 25 puts ticks at 0, 25, 50, 75 and 100.
void DefaultGraph(FilterState *st) {
  qpw::GraphSection &g = st->section.graph;
  g.graphType = 1;
  g.plotRect = qpw::Rect16{100, 100, 2400, 1400};
  qpw::PutU16(g.drawingFrame, QPW_FRAME_SIZE_FIELD, QPW_FRAME_SIZE);
  // The field is written as 16 unsigned bits: -500 becomes 0xFE0C, which reads back as -500 when
  // taken as signed.
  qpw::PutU16(g.drawingFrame, QPW_FRAME_LEFT, static_cast<uint16_t>(-500));
  qpw::PutU16(g.drawingFrame, QPW_FRAME_TOP, static_cast<uint16_t>(-500));
  qpw::PutU16(g.drawingFrame, QPW_FRAME_RIGHT, 3000);
  qpw::PutU16(g.drawingFrame, QPW_FRAME_BOTTOM, 2000);
  qpw::PutU16(g.drawingFrame, QPW_FRAME_UNITS_X, 144);
  qpw::PutU16(g.drawingFrame, QPW_FRAME_UNITS_Y, 144);
  qpw::PutU16(g.drawingFrame, QPW_FRAME_MODE, 2);
  qpw::PutU32(g.drawingFrame, QPW_FRAME_BACKGROUND, 0xFFFFFF);
  g.legendRect = qpw::Rect16{100, 1460, 2400, 1600};
  g.legendTextMax = 0;
  g.legendTextHeight = 40;
  g.xTitle.height = 40;
  g.yTitle.height = 40;
  g.titleAnchor = qpw::Point16{1250, 20};
  g.yTitleAnchor = qpw::Point16{0, 750};
  g.markerSize = 50;
  g.pieLabelMode = 2;
  g.seriesCount = 0;
  g.categoryCount = 1;
  g.axisMax = 100;
  g.axisMin = 0;
  g.tickStep = 25;
  g.valueSpan = 100;
  g.scaleExp = 0;
  g.dataSheet = 0;
  const uint32_t fills[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  // The four colours repeat, so series 4 has the colour of series 0 again.
  for (int i = 0; i < qpw::kMaxSeries; ++i) {
    g.series[i].fillColour = fills[i % 4];
    g.series[i].fillPattern = QPW_FILL_SOLID_PATTERN;
  }
  qpw::PutU16(st->fontRec, QPW_LOGFONT_HEIGHT, 300);
  qpw::PutU16(st->fontRec, QPW_LOGFONT_WEIGHT, 400);
  st->fontRec[QPW_LOGFONT_PITCH_AND_FAMILY] = 16;
  // Six bytes are the five letters and the closing NUL.
  std::memcpy(st->fontRec + QPW_LOGFONT_FACE_NAME, "Arial", 6);
}

// Expects DefaultGraph to have run: axisMin stays 0, which keeps valueSpan equal to axisMax. The
// plot is 300 high for 10 units, so the value 5 lies at 400 - 150 = 250.
void SmallPlot(qpw::GraphSection &g, int16_t type, int16_t categories) {
  g.graphType = type;
  g.plotRect = qpw::Rect16{100, 100, 700, 400};
  g.categoryCount = categories;
  g.axisMax = 10;
  g.valueSpan = 10;
  g.tickStep = 5;
}

// i must be from 0 to kMaxSeries - 1, as it indexes the array directly.
void SetSeries(qpw::GraphSection &g, int i, uint8_t col, uint16_t firstRow, uint16_t lastRow,
               uint32_t fillColour) {
  qpw::SeriesRec &s = g.series[i];
  s.rangeFirstCol = col;
  s.rangeLastCol = col;
  s.rangeFirstRow = firstRow;
  s.rangeLastRow = lastRow;
  s.rangeSheet = 0;
  s.rangeLastSheet = 0;
  s.fillColour = fillColour;
  s.fillPattern = QPW_FILL_SOLID_PATTERN;
  // The count only grows. Setting series 2 first makes it 3, and setting series 0 afterwards
  // leaves it at 3.
  if (g.seriesCount < i + 1) {
    g.seriesCount = static_cast<int16_t>(i + 1);
  }
}

// Cuts from the "hex" field to the end and puts the brace back, which relies on that field being
// the last one. A line without it is returned unchanged.
std::string Brief(const std::string &line) {
  const size_t hex = line.find(R"(,"hex":")");
  return hex == std::string::npos ? line : line.substr(0, hex) + "}";
}

Stream &Stream::Font(int height, int escapement) {
  lines_.push_back(AttrHead(QPW_ATTR_FONT, "Font", QPW_LOGFONT_SIZE) + R"(,"height":)" +
                   std::to_string(height) + R"(,"escapement":)" + std::to_string(escapement) +
                   R"(,"face":"Arial"})");
  return *this;
}

Stream &Stream::Pen(int style, int width, uint32_t colour) {
  lines_.push_back(AttrHead(QPW_ATTR_PEN, "Pen", QPW_PEN_SIZE) + R"(,"style":)" +
                   std::to_string(style) + R"(,"width":)" + std::to_string(width) +
                   R"(,"colour":)" + std::to_string(colour) + "}");
  return *this;
}

Stream &Stream::Brush(int style, uint32_t colour, int hatch) {
  lines_.push_back(AttrHead(QPW_ATTR_BRUSH, "Brush", QPW_BRUSH_SIZE) + R"(,"style":)" +
                   std::to_string(style) + R"(,"colour":)" + std::to_string(colour) +
                   R"(,"hatch":)" + std::to_string(hatch) + "}");
  return *this;
}

Stream &Stream::Hatch(int value) {
  lines_.push_back(AttrHead(QPW_ATTR_HATCH_BACKGROUND, "HatchBackground", 2) + R"(,"value":)" +
                   std::to_string(value) + "}");
  return *this;
}

// Each argument takes two bytes in the body, so the four of a Line give length 8.
Stream &Stream::Op(int opcode, const char *name, const std::vector<int> &args) {
  lines_.push_back(OpHead(opcode, name, 2 * args.size()) + R"(,"args":)" + Numbers(args) + "}");
  return *this;
}

Stream &Stream::Line(int x1, int y1, int x2, int y2) {
  return Op(QPW_OP_LINE, "Line", {x1, y1, x2, y2});
}

Stream &Stream::Rect(int x1, int y1, int x2, int y2) {
  return Op(QPW_OP_RECTANGLE, "Rectangle", {x1, y1, x2, y2});
}

Stream &Stream::Ellipse(int x1, int y1, int x2, int y2) {
  return Op(QPW_OP_ELLIPSE, "Ellipse", {x1, y1, x2, y2});
}

// One polygon is three trace lines. The points are flattened to x, y pairs: three points make six
// arguments and length 12.
Stream &Stream::Polygon(const std::vector<std::pair<int, int>> &points) {
  Op(QPW_OP_POLYGON_BEGIN, "PolygonBegin", {2, static_cast<int>(points.size())});
  std::vector<int> args;
  for (const auto &p : points) {
    args.push_back(p.first);
    args.push_back(p.second);
  }
  Op(QPW_OP_POLYGON_POINTS, "PolygonPoints", args);
  return Op(QPW_OP_POLYGON_END, "PolygonEnd", {});
}

// The 8 covers four 16-bit fields before the text: x, y, align and the text length. "AB" gives 10.
Stream &Stream::Text(int x, int y, int align, const std::string &text) {
  lines_.push_back(OpHead(QPW_OP_TEXT, "Text", 8 + text.size()) + R"(,"x":)" + std::to_string(x) +
                   R"(,"y":)" + std::to_string(y) + R"(,"align":)" + std::to_string(align) +
                   R"(,"text":)" + Quoted(text) + "}");
  return *this;
}

Stream &Stream::PieSlice(int x1, int y1, int x2, int y2, int a0, int a1) {
  return Op(QPW_OP_PIE_SLICE, "PieSlice", {x1, y1, x2, y2, a0, a1});
}

// t is the thickness of the slice. The second arc is the first one moved down by t, with its
// angles swapped so that the outline runs back. The path's box ends one past the lower arc: y2 40
// and t 5 give 46.
Stream &Stream::Side(int x1, int y1, int x2, int y2, int t, int s0, int s1) {
  Op(QPW_OP_PATH_BEGIN, "PathBegin", {12, x1, y1, x2, y2 + t + 1, 0});
  Op(QPW_OP_ARC, "Arc", {x1, y1, x2, y2, s0, s1});
  Op(QPW_OP_ARC_REVERSE, "ArcReverse", {x1, y1 + t, x2, y2 + t, s1, s0});
  Op(QPW_OP_PATH_END, "PathEnd", {});
  return Op(QPW_OP_PATH_DRAW, "PathDraw", {3});
}

// Sixteen bytes precede the text, so "(25.0%)" with its 7 characters gives length 23.
Stream &Stream::PieLabel(int x1, int y1, int x2, int y2, int angle, int align,
                         const std::string &text) {
  lines_.push_back(OpHead(QPW_OP_PIE_LABEL, "PieLabel", 16 + text.size()) + R"(,"box":)" +
                   Numbers({x1, y1, x2, y2}) + R"(,"angle":)" + std::to_string(angle) +
                   R"(,"align":)" + std::to_string(align) + R"(,"text":)" + Quoted(text) + "}");
  return *this;
}

Stream &Stream::Break(int kind) {
  lines_.push_back(R"({"fn":"EmitBreak","kind":)" + std::to_string(kind) + R"(,"ret":0})");
  return *this;
}

Stream &Stream::FrameStart(uint32_t brushColour, int hatch) {
  return Pen(0, 1, QPW_COLOUR_BLACK).Brush(QPW_BRUSH_HOLLOW, brushColour, hatch);
}

// Ticks lie 150 apart, at y 400, 250 and 100. The line along y 400 is expected twice, and
// comparing whole lists makes the repeat count.
Stream &Stream::SmallPlotAxes() {
  return FrameStart(0, 0)
      .Line(100, 400, 700, 400)
      .Line(100, 400, 700, 400)
      .Rect(100, 100, 700, 400)
      .Line(100, 400, 110, 400)
      .Line(100, 250, 110, 250)
      .Line(100, 100, 110, 100);
}

// Each label sits 10 left of the plot edge and 3 below its tick: 250 gives 253.
Stream &Stream::SmallPlotValueLabels() {
  return Font(30)
      .Text(90, 403, 26, "0")
      .Font(30)
      .Text(90, 253, 26, "5")
      .Font(30)
      .Text(90, 103, 26, "10");
}

Lines Select(const Lines &lines, const std::vector<std::string> &names) {
  Lines out;
  for (const std::string &line : lines) {
    for (const std::string &name : names) {
      // The closing quote is part of the search, so "Pie" does not select "PieSlice". EmitBreak
      // lines have neither field and drop out.
      if (line.find(R"("op":")" + name + "\"") != std::string::npos ||
          line.find(R"("attr":")" + name + "\"") != std::string::npos) {
        out.push_back(line);
        // Without this a line would be added again for a name listed twice.
        break;
      }
    }
  }
  return out;
}

}  // namespace qpwtest
