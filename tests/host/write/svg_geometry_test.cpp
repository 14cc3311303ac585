/*
 * Checks the angle arithmetic and the path strings behind arcs, pie slices and outlines, with no
 * drawing or document involved. Angles are tenths of a degree, 0 at three o'clock and growing
 * counterclockwise on a y axis that points down. The extents tested first decide how far an arc
 * sweeps, the points tested next give its ends, and the last two tests compare complete path
 * strings built from both.
 */
#include "host/write/svg_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qpwhost {
namespace {

TEST(SvgGeometry, ArcAndSliceExtents) {
  struct Case {
    int first, second;
    bool decreasing;
    int arc;    // ArcExtent
    int slice;  // SliceExtent (increasing only)
  };
  // An end of 0 after a larger start stands for a full turn: 3000 to 0 is 600. From 0 to 0 an arc
  // is empty but a slice is the whole pie, while 1200 to 1200 is empty for both. Sweeps stop at
  // one turn, so 100 to 7300 gives 3600.
  const Case cases[] = {
      {0, 900, false, 900, 900},       {900, 1800, false, 900, 900},   {1800, 0, false, 1800, 1800},
      {0, 0, false, 0, 3600},          {1200, 1200, false, 0, 0},      {3600, 3600, false, 0, 0},
      {0, 3600, false, 3600, 3600},    {3600, 0, false, 0, 0},         {3000, 0, false, 600, 600},
      {1800, 3600, false, 1800, 1800}, {3600, 1800, true, 1800, -1},   {2500, 1800, true, 700, -1},
      {-900, 900, false, 1800, 1800},  {100, 7300, false, 3600, 3600},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ArcExtent(c.first, c.second, c.decreasing), c.arc) << c.first << " " << c.second;
    // Slices have no direction argument; the -1 in the decreasing rows is never compared.
    if (!c.decreasing) {
      EXPECT_EQ(SliceExtent(c.first, c.second), c.slice) << c.first << " " << c.second;
    }
  }
}

TEST(SvgGeometry, AnglesRunCounterclockwiseWithYDown) {
  const SvgEllipse e = EllipseOf({200, 100, 0, 0});  // corners in any order
  EXPECT_DOUBLE_EQ(e.cx, 100);
  EXPECT_DOUBLE_EQ(e.cy, 50);
  EXPECT_DOUBLE_EQ(e.rx, 100);
  EXPECT_DOUBLE_EQ(e.ry, 50);
  struct Case {
    int angle;
    double x, y;
  };
  const Case cases[] = {
      {0, 200, 50},    {900, 100, 0},
      {1800, 0, 50},   {2700, 100, 100},
      {3600, 200, 50}, {450, 100 + 100 * std::sqrt(0.5), 50 - 50 * std::sqrt(0.5)}};
  for (const Case &c : cases) {
    SvgPoint p = PointAt(e, c.angle);
    // The tolerance is needed because the cosine of 90 degrees is not exactly 0 in floating point.
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.angle;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.angle;
  }
}

TEST(SvgGeometry, SlicesOfThreeValues) {
  // Values 1, 1, 2 on a circle of radius 100 about (100, 100).
  const LogicalBox box{0, 0, 200, 200};
  EXPECT_EQ(SlicePathData(box, 0, 900), "M100 100L200 100 A100 100 0 0 0 100 0Z");
  EXPECT_EQ(SlicePathData(box, 900, 1800), "M100 100L100 0 A100 100 0 0 0 0 100Z");
  EXPECT_EQ(SlicePathData(box, 1800, 0), "M100 100L0 100 A100 100 0 0 0 200 100Z");
  // A slice of no extent yields no path at all, not even the move to the centre.
  EXPECT_EQ(SlicePathData(box, 900, 900), "");
}

TEST(SvgGeometry, OutlineJoinsArcsAndCloses) {
  std::vector<PathArc> arcs = {{{0, 0, 200, 100}, 1800, 2700, false},
                               {{0, 20, 200, 120}, 2700, 1800, true}};
  // The first arc ends at (100, 100) and the second starts at (100, 120), so a line joins them.
  // The sweep flag turns from 0 to 1 for the reversed arc, and the Z appears only when closing is
  // asked for.
  EXPECT_EQ(OutlinePathData(arcs, true), "M0 50 A100 50 0 0 0 100 100L100 120 A100 50 0 0 1 0 70Z");
  EXPECT_EQ(OutlinePathData({arcs[0]}, false), "M0 50 A100 50 0 0 0 100 100");
  EXPECT_EQ(OutlinePathData({}, true), "");
}

}  // namespace
}  // namespace qpwhost
