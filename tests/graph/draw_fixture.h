// A state block over a tiny in-memory data sheet whose host routines record
// trace lines, for driving the drawing code directly with a graph section set
// up by hand; and a builder of the expected trace lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/notebook_builder.h"
#include "core/filter_state.h"
#include "host/file/memory_file.h"
#include "host/session/host_calls.h"

namespace qpwtest {

using Lines = std::vector<std::string>;

class DrawSession {
 public:
  // The cells of sheet 0 (any order: written column-major), then a sheet-end
  // record. sheetPos[0] points at the first cell; the graph section starts as
  // the set-up leaves it with the default settings (DefaultGraph), and every
  // SoEmitBreak answers 0.
  explicit DrawSession(const std::vector<qpwb::Cell> &cells);
  ~DrawSession();
  DrawSession(const DrawSession &) = delete;
  DrawSession &operator=(const DrawSession &) = delete;

  FilterState *state() { return st_; }
  qpw::GraphSection &graph() { return st_->section.graph; }

  // The trace lines recorded so far (then forgotten); Brief drops their "hex".
  Lines Take();
  Lines TakeBrief();

 private:
  std::vector<uint8_t> bytes_;
  qpwhost::MemoryFile file_;
  FilterState *st_ = nullptr;
  LocalFile *local_ = nullptr;
  qpwhost::HostCallsHandle handle_;
  Lines lines_;
};

// The section as the set-up leaves it with the default settings and no
// series: plot (100, 100, 2400, 1400), frame (-500, -500, 3000, 2000), axis
// titles 40 high and empty, no legend (legendTextMax 0) but its box (100,
// 1460, 2400, 1600) and text height 40, titleAnchor (1250, 20),
// yTitleAnchor (0, 750), marker size 50, pie labels 2, one category, an axis
// of 0..100 step 25; and the primed font (300, weight 400, family 16, Arial).
void DefaultGraph(FilterState *st);

// The small plot of the bar, line and area tests: graph type `type`, plot
// (100, 100, 700, 400), `categories` categories, an axis of 0..10 step 5.
void SmallPlot(qpw::GraphSection &g, int16_t type, int16_t categories);

// Series i over rows firstRow..lastRow of column col (sheet 0), solid fill.
void SetSeries(qpw::GraphSection &g, int i, uint8_t col, uint16_t firstRow, uint16_t lastRow,
               uint32_t fillColour);

// A trace line with its "hex" field removed.
std::string Brief(const std::string &line);

// Expected brief trace lines, in call order.
class Stream {
 public:
  Stream &Font(int height, int escapement = 0);
  Stream &Pen(int style, int width, uint32_t colour);
  Stream &Brush(int style, uint32_t colour, int hatch);
  Stream &Hatch(int value);
  Stream &Line(int x1, int y1, int x2, int y2);
  Stream &Rect(int x1, int y1, int x2, int y2);
  Stream &Ellipse(int x1, int y1, int x2, int y2);
  Stream &Polygon(const std::vector<std::pair<int, int>> &points);
  Stream &Text(int x, int y, int align, const std::string &text);
  Stream &PieSlice(int x1, int y1, int x2, int y2, int a0, int a1);
  // OpPathBegin, OpArc, OpArcReverse, OpPathEnd, OpPathDraw of a 3-D slice side.
  Stream &Side(int x1, int y1, int x2, int y2, int t, int s0, int s1);
  Stream &PieLabel(int x1, int y1, int x2, int y2, int angle, int align, const std::string &text);
  Stream &Break(int kind);
  // The frame's opening pen (style 0, width 1, black) and hollow brush.
  Stream &FrameStart(uint32_t brushColour, int hatch);
  // The flat small plot's frame start, axis lines, outline and ticks at 0, 5 and 10.
  Stream &SmallPlotAxes();
  // The small plot's value labels 0, 5 and 10, each with its font.
  Stream &SmallPlotValueLabels();

  const Lines &lines() const { return lines_; }

 private:
  Stream &Op(int opcode, const char *name, const std::vector<int> &args);
  Lines lines_;
};

// Only the lines whose op or attr is one of `names` (e.g. {"PieSlice"}).
Lines Select(const Lines &lines, const std::vector<std::string> &names);

}  // namespace qpwtest
