/*
 * Builds SVG path data for arcs, pie slices and outlines, with angles in tenths of a degree. A box
 * becomes an ellipse, an angle a point on it, and a pair of angles an extent that ArcCommands
 * turns into arc commands. Angles grow counter-clockwise on screen, and `decreasing` runs the
 * other way.
 */
#include "host/write/svg_geometry.h"

#include <cmath>
#include <cstdlib>

#include "host/write/svg_style.h"

namespace qpwhost {
namespace {

constexpr int kFullTurn = 3600;
constexpr int kHalfTurn = 1800;
constexpr double kPi = 3.14159265358979323846;

std::string PointText(const SvgPoint &p) {
  return SvgNumber(p.x) + " " + SvgNumber(p.y);
}

// One SVG arc ending at angle `to`, flagged large when it runs over half a turn.
std::string ArcSegment(const SvgEllipse &e, int extent, int to, bool decreasing) {
  // Sweep flag 1 means clockwise on screen, which is the way of falling angles. At exactly half a
  // turn both candidate arcs are equally long, so the large flag stays 0.
  return " A" + SvgNumber(e.rx) + " " + SvgNumber(e.ry) + " 0 " + (extent > kHalfTurn ? "1" : "0") +
         (decreasing ? " 1 " : " 0 ") + PointText(PointAt(e, to));
}

int Step(int from, int extent, bool decreasing) {
  return decreasing ? from - extent : from + extent;
}

}  // namespace

// Absolute differences let the box's corners come in either order.
SvgEllipse EllipseOf(const LogicalBox &box) {
  return {(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0, std::abs(box.x2 - box.x1) / 2.0,
          std::abs(box.y2 - box.y1) / 2.0};
}

// The sine is subtracted because SVG's y grows downwards: angle 900 gives (cx, cy - ry), the top.
SvgPoint PointAt(const SvgEllipse &e, int angle) {
  const double radians = (angle % kFullTurn) * kPi / kHalfTurn;
  return {e.cx + e.rx * std::cos(radians), e.cy - e.ry * std::sin(radians)};
}

int ArcExtent(int first, int second, bool decreasing) {
  const int run = decreasing ? first - second : second - first;
  if (run == 0) {
    return 0;
  }
  // The remainder of a negative number is negative in C++, hence the second step: rising from 3000
  // to 600 is -2400, which becomes 1200.
  const int turns = ((run % kFullTurn) + kFullTurn) % kFullTurn;
  // Whole turns leave no remainder, so the sign decides: rising from 0 to 3600 is a full turn,
  // from 3600 to 0 is nothing.
  if (turns == 0) {
    return run > 0 ? kFullTurn : 0;
  }
  return turns;
}

// Equal angles are a full pie at 0 and an empty slice elsewhere, a case ArcExtent would call 0
// throughout.
int SliceExtent(int start, int end) {
  if (start == end) {
    return start == 0 ? kFullTurn : 0;
  }
  return ArcExtent(start, end, false);
}

std::string ArcCommands(const SvgEllipse &e, int first, int extent, bool decreasing) {
  if (extent <= 0) {
    return {};
  }
  // SVG drops an arc whose ends coincide, so a full turn is drawn as two halves: from 900 to 2700,
  // then to 4500, the same point as 900.
  if (extent >= kFullTurn) {
    const int middle = Step(first, kHalfTurn, decreasing);
    return ArcSegment(e, kHalfTurn, middle, decreasing) +
           ArcSegment(e, kHalfTurn, Step(middle, kHalfTurn, decreasing), decreasing);
  }
  return ArcSegment(e, extent, Step(first, extent, decreasing), decreasing);
}

std::string SlicePathData(const LogicalBox &box, int start, int end) {
  const int extent = SliceExtent(start, end);
  if (extent == 0) {
    return {};
  }
  const SvgEllipse e = EllipseOf(box);
  // A full pie starts on the rim; going through the centre would add a visible radius line.
  if (extent == kFullTurn) {
    return "M" + PointText(PointAt(e, start)) + ArcCommands(e, start, extent, false) + "Z";
  }
  return "M" + PointText({e.cx, e.cy}) + "L" + PointText(PointAt(e, start)) +
         ArcCommands(e, start, extent, false) + "Z";
}

std::string OutlinePathData(const std::vector<PathArc> &arcs, bool close) {
  std::string d;
  for (const PathArc &arc : arcs) {
    const SvgEllipse e = EllipseOf(arc.box);
    // Later arcs are joined to the previous end by a straight line. An arc of no extent still adds
    // its starting point as a corner.
    d += (d.empty() ? "M" : "L") + PointText(PointAt(e, arc.first));
    d +=
        ArcCommands(e, arc.first, ArcExtent(arc.first, arc.second, arc.decreasing), arc.decreasing);
  }
  return d.empty() || !close ? d : d + "Z";
}

}  // namespace qpwhost
