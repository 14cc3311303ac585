// The geometry of the drawing stream in SVG terms: ellipses from boxes, the
// points of angles on them, and the path data of arcs, pie slices and outline
// paths. Angles are tenths of a degree counterclockwise from 3 o'clock with y
// growing downward; on an ellipse an angle is that of the circle the ellipse
// squashes, so the slices of a flattened pie keep their share of its area.
#pragma once

#include <string>
#include <vector>

#include "host/model/drawing.h"

namespace qpwhost {

struct SvgEllipse {
  double cx = 0;
  double cy = 0;
  double rx = 0;
  double ry = 0;
};

struct SvgPoint {
  double x = 0;
  double y = 0;
};

// The ellipse inscribed in a box whose corners come in any order.
SvgEllipse EllipseOf(const LogicalBox &box);

// The point of the ellipse at `angle` (tenths of a degree).
SvgPoint PointAt(const SvgEllipse &e, int angle);

// How far an arc runs from `first` to `second` in its direction, in tenths
// of a degree from 0 to 3600: equal angles run 0, angles a whole number of
// turns apart run a full turn when the run goes forward (3600 after 0), else 0.
int ArcExtent(int first, int second, bool decreasing);

// The run of a pie slice from `start` to `end` counterclockwise: as
// ArcExtent, except that a slice from 0 to 0 is the whole ellipse (the one
// slice of a pie that holds every value starts and closes at 0), while other
// equal angles give an empty slice.
int SliceExtent(int start, int end);

// " A ..." commands drawing the arc of `e` from `first` over `extent` tenths
// (counterclockwise, or clockwise when `decreasing`); a full turn is drawn as
// two halves. Nothing for an extent of 0.
std::string ArcCommands(const SvgEllipse &e, int first, int extent, bool decreasing);

// The path data of a pie slice: centre, the arc, closed; "" for an empty slice.
// A whole ellipse is returned as two half arcs without the centre.
std::string SlicePathData(const LogicalBox &box, int start, int end);

// The path data of an outline: each arc in turn, consecutive arcs joined by
// straight lines, closed from the end of the last to the start of the first.
// `close` false leaves it open (a single arc drawn outside a path).
std::string OutlinePathData(const std::vector<PathArc> &arcs, bool close);

}  // namespace qpwhost
