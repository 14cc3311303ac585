/*
 * Checks how ApplySettings turns converted graph settings into the fields of a graph section. A
 * test changes the default GraphSettings, runs them through StoredSettingsRecord and
 * ConvertSettings, and applies the result to a state whose frame has been reset; the all-zero test
 * skips the conversion. Applying is not a clean overwrite: title heights and legend sides from
 * before can survive, and stored boxes widen the frame. For this reason tests start from a fresh
 * section unless old values are the point.
 */
#include "graph/settings_apply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "builder/graph_settings.h"
#include "graph/drawing_frame.h"

namespace qpw {
namespace {

// A state block as a graph section starts: the initial frame.
std::unique_ptr<FilterState> FreshSection() {
  auto st = std::make_unique<FilterState>();
  ResetFrame(st.get());
  return st;
}

std::unique_ptr<ConvertedSettings> Convert(const qpwb::GraphSettings &s) {
  auto converted = std::make_unique<ConvertedSettings>();
  // Clearing first makes whatever the conversion does not write read as 0.
  std::memset(converted.get(), 0, sizeof(ConvertedSettings));
  ConvertSettings(converted.get(), qpwb::StoredSettingsRecord(s).data());
  return converted;
}

void ExpectRect(const Rect16 &r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST(ApplySettings, DefaultSettings) {
  auto st = FreshSection();
  ApplySettings(Convert(qpwb::DefaultGraphSettings()).get(), st.get());
  const GraphSection &g = st->section.graph;
  EXPECT_EQ(g.graphType, 1);
  EXPECT_EQ(g.autoScale, 1u);
  EXPECT_EQ(g.scaleExp, 0);
  EXPECT_EQ(g.tickStep, 0);
  // The other default places follow from this rectangle: the main title is centred at (100 + 2400)
  // / 2 = 1250 and 80 above the top, the y-axis title at (100 + 1400) / 2 = 750, and the legend
  // starts 60 below the bottom.
  ExpectRect(g.plotRect, 100, 100, 2400, 1400);
  ExpectRect(FrameRect(st.get()), -500, -500, 3000, 2000);
  EXPECT_EQ(g.xTitle.height, 40);
  EXPECT_EQ(g.yTitle.height, 40);
  EXPECT_STREQ(g.mainTitle.text, "");
  EXPECT_STREQ(g.yTitle.text, "");
  EXPECT_EQ(g.titleAnchor.x, 1250);
  EXPECT_EQ(g.titleAnchor.y, 20);
  EXPECT_EQ(g.yTitleAnchor.x, 0);
  EXPECT_EQ(g.yTitleAnchor.y, 750);
  ExpectRect(g.legendRect, 100, 1460, 2400, 1600);
  EXPECT_EQ(g.legendTextMax, 0);
  EXPECT_EQ(g.legendTextHeight, 40);
  EXPECT_EQ(g.pieLabelMode, 2);
  EXPECT_EQ(g.markerSize, 50);
  const uint32_t fills[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  for (int i = 0; i < kMaxSeries; ++i) {
    EXPECT_EQ(g.series[i].fillColour, fills[i % 4]) << i;
    EXPECT_EQ(g.series[i].fillPattern, 154) << i;
    EXPECT_EQ(g.series[i].edgeColour, 0u) << i;
    EXPECT_EQ(g.series[i].lineStyle, 0) << i;
    EXPECT_EQ(g.series[i].markerStyle, 0) << i;
  }
  // Title heights left from before move the title anchor up.
  st->section.graph.mainTitle.height = 30;
  st->section.graph.subTitle.height = 20;
  ApplySettings(Convert(qpwb::DefaultGraphSettings()).get(), st.get());
  EXPECT_EQ(st->section.graph.titleAnchor.y, 100 - 40 - 26 - 80);
}

TEST(ApplySettings, AllZeroSettings) {
  auto st = FreshSection();
  GraphSection &g = st->section.graph;
  // Old values are planted to show which fields are replaced. The main title loses its text but
  // not its height, and the legend is turned off by setting only its left side to 0.
  g.mainTitle = TextBlock{77, "old"};
  g.subTitle.height = 11;
  g.legendRect = Rect16{5, 6, 7, 8};
  g.series[2].fillColour = 0x123456;
  auto zero = std::make_unique<ConvertedSettings>();
  std::memset(zero.get(), 0, sizeof(ConvertedSettings));
  ApplySettings(zero.get(), st.get());
  EXPECT_EQ(g.graphType, 0);
  EXPECT_EQ(g.autoScale, 1u);
  ExpectRect(g.plotRect, 100, 100, 2400, 1400);
  EXPECT_EQ(g.xTitle.height, 0);
  EXPECT_EQ(g.yTitle.height, 0);
  EXPECT_EQ(g.mainTitle.height, 77);
  EXPECT_STREQ(g.mainTitle.text, "");
  EXPECT_EQ(g.subTitle.height, 11);
  ExpectRect(g.legendRect, 0, 6, 7, 8);
  EXPECT_EQ(g.legendTextHeight, 0);
  EXPECT_EQ(g.pieLabelMode, 0);
  EXPECT_EQ(g.markerSize, 50);
  EXPECT_EQ(g.series[2].fillColour, 0u);
  EXPECT_EQ(g.series[2].edgeColour, 0u);
  EXPECT_EQ(g.series[2].fillPattern, 154);
}

TEST(ApplySettings, ManualScales) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double max, min, step;
    int32_t scaleExp, axisMax, axisMin, tickStep;
  };
  // Each row gives max, min and step, then the power of ten and the integers after scaling. 0.5
  // with step 0.1 needs exponent 1, giving 5 and 1. A step of 0 is replaced by a fifth of the
  // span: 10000000 becomes 1000000 at exponent -1, with ticks of 200000. For 3e-7 with step 5e-8,
  // exponent 7 would leave a step of 0.5, so 8 is used.
  const Case cases[] = {
      {500, 0, 100, 0, 500, 0, 100},
      {0.5, 0, 0.1, 1, 5, 0, 1},
      {10000000, 0, 0, -1, 1000000, 0, 200000},
      {0, 500, 100, 0, 0, 500, 100},  // max below min: |max - min| steers the search
      {1, 0, 0, 0, 1, 0, 0},          // step 0 and span 1: a zero tick step is left
      {0, 0, 0, 0, 0, 0, 0},
      // The tenths multiplied 294 times leave 1e300 just above 10^6.
      {1e300, 0, 0, -295, 100000, 0, 20000},
      {3e-7, 1e-7, 5e-8, 8, 30, 10, 5},
      // Values that are not finite: exponent 0 and integer values 0.
      {inf, 0, 100, 0, 0, 0, 100},
      {nan, 0, 100, 0, 0, 0, 100},
      {500, 0, inf, 0, 500, 0, 100},
      {-inf, inf, nan, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
    // The default settings ask for automatic scaling, which would make the three values below have
    // no effect.
    s.autoScale = 0;
    s.scaleMax = c.max;
    s.scaleMin = c.min;
    s.scaleStep = c.step;
    auto st = FreshSection();
    ApplySettings(Convert(s).get(), st.get());
    const GraphSection &g = st->section.graph;
    EXPECT_EQ(g.autoScale, 0u) << c.max;
    EXPECT_EQ(g.scaleExp, c.scaleExp) << c.max;
    EXPECT_EQ(g.axisMax, c.axisMax) << c.max;
    EXPECT_EQ(g.axisMin, c.axisMin) << c.max;
    EXPECT_EQ(g.tickStep, c.tickStep) << c.max;
  }
}

TEST(ApplySettings, AutomaticFlagOverridesTheManualSwitch) {
  struct Case {
    uint16_t manualScale, autoScale;
    uint32_t expected;
  };
  // The scale is manual only if manualScale is nonzero and autoScale is zero; neither has to be
  // exactly 1.
  for (const Case &c : {Case{1, 1, 1}, Case{0, 0, 1}, Case{2, 0, 0}, Case{0, 5, 1}}) {
    qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
    s.manualScale = c.manualScale;
    s.autoScale = c.autoScale;
    s.scaleMax = 500;
    s.scaleStep = 100;
    auto st = FreshSection();
    ApplySettings(Convert(s).get(), st.get());
    EXPECT_EQ(st->section.graph.autoScale, c.expected);
    // An automatic scale ignores the stored maximum, so axisMax stays at the 0 of the new state.
    EXPECT_EQ(st->section.graph.axisMax, c.expected != 0 ? 0 : 500);
  }
}

TEST(ApplySettings, StoredPlotRectangle) {
  struct Case {
    qpwb::PlacedBox plot;
    Rect16 plotRect;
    Rect16 frame;
  };
  // A box starts with its given flag and its automatic flag. It is used only if given, not
  // automatic and of nonzero width and height; the last two rows fail on width and height. The
  // frame grows only on the sides where the box reaches past it, so -700 and 3100 move the left
  // and right sides while top and bottom stay.
  const Case cases[] = {
      {{1, 0, -700, 50, 3100, 1000}, {-700, 50, 3100, 1000}, {-700, -500, 3100, 2000}},
      {{1, 1, -700, 50, 3100, 1000}, {100, 100, 2400, 1400}, {-500, -500, 3000, 2000}},
      {{0, 0, -700, 50, 3100, 1000}, {100, 100, 2400, 1400}, {-500, -500, 3000, 2000}},
      {{1, 0, 300, 50, 300, 1000}, {100, 100, 2400, 1400}, {-500, -500, 3000, 2000}},
      {{1, 0, 300, 50, 400, 50}, {100, 100, 2400, 1400}, {-500, -500, 3000, 2000}},
  };
  for (const Case &c : cases) {
    qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
    s.plot = c.plot;
    // A stored legend box widens the frame as well and would blur what the plot box did.
    s.legend = qpwb::PlacedBox{};  // no legend
    auto st = FreshSection();
    ApplySettings(Convert(s).get(), st.get());
    const Rect16 &p = c.plotRect;
    ExpectRect(st->section.graph.plotRect, p.left, p.top, p.right, p.bottom);
    ExpectRect(FrameRect(st.get()), c.frame.left, c.frame.top, c.frame.right, c.frame.bottom);
  }
}

TEST(ApplySettings, LegendBoxes) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.legendPlacement = 1;
  auto st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  // Placement 1 puts the legend beside the plot, 40 from its right side and with the same top and
  // bottom.
  ExpectRect(st->section.graph.legendRect, 2440, 100, 2560, 1400);
  EXPECT_EQ(st->section.graph.legendTextMax, 0);

  s.legend = qpwb::PlacedBox{1, 0, 2500, 300, 3200, 2600};
  st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  ExpectRect(st->section.graph.legendRect, 2500, 300, 3200, 2600);
  // A stored box wins over the placement, and legendTextMax is then -1 instead of the 0 of a
  // computed box.
  EXPECT_EQ(st->section.graph.legendTextMax, -1);
  ExpectRect(FrameRect(st.get()), -500, -500, 3200, 2600);

  // A stored box that is not valid gives no legend.
  s.legend = qpwb::PlacedBox{1, 0, 2500, 300, 2500, 2600};
  st = FreshSection();
  st->section.graph.legendRect = Rect16{9, 9, 9, 9};
  ApplySettings(Convert(s).get(), st.get());
  ExpectRect(st->section.graph.legendRect, 0, 9, 9, 9);

  s = qpwb::DefaultGraphSettings();
  s.legendFontSize = 60;
  st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  // Font sizes otherwise become heights times 5, but 300 would not fit the legend box, which is
  // 140 high; the height is held at 44.
  EXPECT_EQ(st->section.graph.legendTextHeight, 44);
}

TEST(ApplySettings, TitlesAndAnchors) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.mainTitle = qpwb::TitleSettings{{1, 0, 1000, 10, 1600, 90}, "Sales", 20};
  s.subTitle.text = "1995";
  s.xTitle = qpwb::TitleSettings{{1, 1, 0, 0, 0, 0}, "Month", 12};
  s.yTitle = qpwb::TitleSettings{{1, 0, 10, 200, 60, 900}, "Units", 10};
  s.categoryFontSize = 9;
  auto st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  const GraphSection &g = st->section.graph;
  EXPECT_STREQ(g.mainTitle.text, "Sales");
  // Heights are five times the font size: 20 gives 100, 12 gives 60 and the default 8 gives 40.
  EXPECT_EQ(g.mainTitle.height, 100);
  EXPECT_STREQ(g.subTitle.text, "1995");
  EXPECT_EQ(g.subTitle.height, 40);
  // A stored title box is reduced to one point, the middle of its bottom side: (1000 + 1600) / 2 =
  // 1300 and 90. The y-axis title uses the middle of its right side instead, 60 and (200 + 900) /
  // 2 = 550.
  EXPECT_EQ(g.titleAnchor.x, 1300);
  EXPECT_EQ(g.titleAnchor.y, 90);
  EXPECT_STREQ(g.xTitle.text, "Month");
  EXPECT_EQ(g.xTitle.height, 60);
  EXPECT_EQ(g.yTitle.height, 50);
  EXPECT_EQ(g.yTitleAnchor.x, 60);
  EXPECT_EQ(g.yTitleAnchor.y, 550);
  // The legend below the plot leaves room for the category-axis title.
  EXPECT_EQ(g.legendRect.top, 1400 + 90);

  // For graph type 26 the stored y-axis title place is not used; without a
  // main title place given the anchor sits above the plot.
  s.graphType = 26 + 128;
  s.mainTitle.box.positionGiven = 0;
  st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  EXPECT_EQ(st->section.graph.graphType, 26);
  EXPECT_EQ(st->section.graph.yTitleAnchor.x, 0);
  EXPECT_EQ(st->section.graph.yTitleAnchor.y, 750);
  EXPECT_EQ(st->section.graph.titleAnchor.x, 1250);
  // The title heights of the same call are already in use here: 100 takes 133 and 40 takes 53.
  EXPECT_EQ(st->section.graph.titleAnchor.y, 100 - 133 - 53 - 80);
}

TEST(ApplySettings, SeriesStylesAndMarkers) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  const uint16_t patterns[5] = {0, 1, 7, 0x0105, 0x0100};
  // The values 0 and 1 are replaced by 154 before the pattern is cut to its low byte. So 0x0100
  // ends as 0 and not as 154, and 0x0105 as 5.
  const uint16_t expected[5] = {154, 154, 7, 5, 0};
  for (int i = 0; i < 5; ++i) {
    s.series[static_cast<size_t>(i)] =
        qpwb::SeriesSettings{patterns[i], 0x102030u + static_cast<uint32_t>(i), 0x0203, 0x405060,
                             static_cast<uint16_t>(i + 3)};
  }
  s.markerSwitch = 1;
  s.markerFontSize = 12;
  auto st = FreshSection();
  ApplySettings(Convert(s).get(), st.get());
  const GraphSection &g = st->section.graph;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g.series[i].fillPattern, expected[i]) << i;
    EXPECT_EQ(g.series[i].fillColour, 0x102030u + static_cast<uint32_t>(i)) << i;
    EXPECT_EQ(g.series[i].lineStyle, 3) << i;
    EXPECT_EQ(g.series[i].edgeColour, 0x405060u) << i;
    EXPECT_EQ(g.series[i].markerStyle, i + 3) << i;
  }
  EXPECT_EQ(g.markerSize, 60);
}

TEST(RectIsValid, RightOfLeftAndAboveBottom) {
  EXPECT_TRUE(RectIsValid(Rect16{0, 0, 1, 1}));
  EXPECT_FALSE(RectIsValid(Rect16{0, 0, 0, 1}));
  EXPECT_FALSE(RectIsValid(Rect16{0, 1, 1, 1}));
  // The sides differ by 65535, which does not fit in 16 bits; a test on a 16-bit difference would
  // get -1 and reject the box.
  EXPECT_TRUE(RectIsValid(Rect16{-32768, -32768, 32767, 32767}));
}

}  // namespace
}  // namespace qpw
