/*
 * Builds small notebooks in memory, runs SetUpGraph on their graph definitions and checks the
 * GraphSection that results. NotebookBuilder writes the record bytes, GraphFile loads them and
 * points the state block at the definitions, and the tests read the parsed names, ranges, labels,
 * scale and rectangles back from the shared state. Several tests plant old values before the call,
 * because what setup clears, overwrites or leaves alone is part of the behaviour under test. The
 * last test goes through a whole traced session instead and compares the order of the section
 * calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "core/byte_order.h"
#include "graph/drawing_frame.h"
#include "graph/graph_section.h"
#include "graph_fixture.h"
#include "support/notebook_session.h"

namespace qpw {
namespace {

using qpwb::ByteVector;
using qpwb::Range;

// A notebook whose graph definitions start at the positions in `list`; the
// state block lists them as the open does.
class GraphFile {
 public:
  // Each entry of `list` is the byte position of a graph-name record in nb's output. The number of
  // entries becomes both the capacity and the graph count, which is an int16_t, so keep lists
  // short.
  GraphFile(const qpwb::NotebookBuilder &nb, std::vector<uint32_t> list)
      : file_(nb.Bytes()), list_(std::move(list)) {
    FilterState *st = file_.st();
    // The state borrows the vector's storage and does not own it. Taking the pointer from list_,
    // not from the moved-from parameter, is what keeps it valid after the constructor returns.
    st->graphPosList = list_.data();
    st->graphPosCapacity = static_cast<uint32_t>(list_.size());
    st->save.graphCount = static_cast<int16_t>(list_.size());
    st->section.sectionType = QPW_SECTION_GRAPH;
  }
  // Members are destroyed in reverse order, so list_ goes before file_. Clearing the pointer here
  // means the state never holds a pointer to freed storage while file_ is being torn down.
  ~GraphFile() { file_.st()->graphPosList = nullptr; }

  FilterState *st() { return file_.st(); }
  GraphSection &graph() { return file_.graph(); }
  // Each call reads the definition at save.graphIndex and then adds one to the index. With a
  // single definition, a second call is therefore outside the list unless the test sets the index
  // back.
  void SetUp() { SetUpGraph(file_.st()); }

 private:
  MemoryNotebook file_;
  // Must not grow or be reassigned after construction: graphPosList points into its buffer.
  std::vector<uint32_t> list_;
};

// Builds one graph definition after a file header: `records` writes the
// records between the graph-name record and the graph-end record.
template <typename Records>
GraphFile OneGraph(const std::string &name, Records records) {
  qpwb::NotebookBuilder nb;
  nb.Header();
  // Taken after the header and before the name record, since the position list must lead to the
  // first record of the definition.
  const uint32_t at = nb.Position();
  nb.GraphName(name);
  records(nb);
  nb.GraphEnd();
  return GraphFile(nb, {at});
}

// A range one column wide on sheet 0. Both rows are inclusive, so Column(7, 1, 2) covers two
// cells.
Range Column(uint8_t col, uint16_t firstRow, uint16_t lastRow) {
  return Range{col, firstRow, col, lastRow, 0, 0};
}

// Oversized input is cut to the fixed tables: a 40-character name to 31, a count of 20 series to
// 16 and a 19-character legend text to 15.
TEST(SetUpGraph, NameAndSeriesRecords) {
  GraphFile f = OneGraph(std::string(40, 'n'), [](qpwb::NotebookBuilder &nb) {
    nb.SeriesCount(20);
    nb.RangeRecord(qpwb::kSeriesRange, Range{2, 5, 3, 9, 1, 1});
    nb.LegendText(std::string(19, 'L'));  // 20 bytes with the NUL
    // Seventeen steps from series 0 would reach 17, but the current series stops at 15, the last
    // slot. Both ranges that follow therefore land in series[15], and the second one wins.
    for (int i = 0; i < 17; ++i) {
      nb.NextSeries();
    }
    nb.RangeRecord(qpwb::kSeriesRange, Column(7, 1, 2));
    nb.Record833(9);
    nb.RangeRecord(qpwb::kSeriesRange, Column(8, 3, 4));  // overwrites series 15 again
  });
  f.SetUp();
  const GraphSection &g = f.graph();
  EXPECT_EQ(std::string(g.graphName), std::string(31, 'n'));
  EXPECT_EQ(f.st()->save.graphIndex, 1);
  EXPECT_EQ(g.seriesCount, 16);
  EXPECT_EQ(g.series[0].rangeFirstCol, 2);
  EXPECT_EQ(g.series[0].rangeLastCol, 3);
  EXPECT_EQ(g.series[0].rangeFirstRow, 5);
  EXPECT_EQ(g.series[0].rangeLastRow, 9);
  EXPECT_EQ(g.series[0].rangeSheet, 1);
  // The later ranges lie on sheet 0, yet the sheet of the first range stands.
  EXPECT_EQ(g.dataSheet, 1);
  // Two columns by five rows make 10 cells. The later ranges have two cells each and do not lower
  // the count: the longest series decides.
  EXPECT_EQ(g.categoryCount, 10);
  EXPECT_EQ(std::string(g.legendLabels[0]), std::string(15, 'L'));
  // The maximum counts the stored length of 20 with its NUL, not the 15 characters that were kept.
  EXPECT_EQ(g.legendTextMax, 20);
  EXPECT_EQ(g.series[15].rangeFirstCol, 8);
  EXPECT_EQ(g.series[1].rangeFirstCol, 0);
  // The extent is the union of the ranges as they are read, so an overwritten range still counts:
  // first row 1 comes from Column(7, 1, 2), although series 15 ends up holding column 8.
  EXPECT_EQ(g.dataFirstCol, 2);
  EXPECT_EQ(g.dataLastCol, 8);
  EXPECT_EQ(g.dataFirstRow, 1);
  EXPECT_EQ(g.dataLastRow, 9);
}

TEST(SetUpGraph, LongSeriesRangesAreCut) {
  struct Case {
    std::vector<Range> ranges;
    uint16_t lastRowOfLast;
    int16_t categoryCount;
  };
  // The cut ranges end at first row + 16 / columns, in whole numbers: 100 rows of one column end
  // at row 16 (17 cells), two columns at row 8 (2 x 9 = 18), and 20 columns from row 10 at row 10
  // itself (20 cells). A single row of 100 columns has no rows to drop, so just its count is
  // limited, to 64. The 30-cell column is short enough to stay whole and, being longer than the 17
  // cells left of its neighbour, sets the count.
  const Case cases[] = {
      {{Column(0, 0, 99)}, 16, 17},
      {{Range{0, 0, 1, 99, 0, 0}}, 8, 18},
      {{Range{0, 10, 19, 19, 0, 0}}, 10, 20},
      {{Range{0, 0, 99, 0, 0, 0}}, 0, 64},
      {{Column(0, 0, 29), Column(1, 0, 99)}, 16, 30},
      {{Column(0, 5, 4)}, 4, 1},                // no cells
      {{Range{9, 0, 0, 200, 0, 0}}, 200, 1},    // columns the wrong way round
      {{Range{0, 0, 255, 255, 0, 0}}, 255, 1},  // 65536 cells wrap to 0 in 16 bits
      {{Range{0, 65535, 0, 65535, 0, 0}}, 65535, 1},
  };
  for (const Case &c : cases) {
    GraphFile f = OneGraph("g", [&c](qpwb::NotebookBuilder &nb) {
      nb.SeriesCount(static_cast<uint16_t>(c.ranges.size()));
      for (size_t i = 0; i < c.ranges.size(); ++i) {
        if (i > 0) {
          nb.NextSeries();
        }
        nb.RangeRecord(qpwb::kSeriesRange, c.ranges[i]);
      }
    });
    f.SetUp();
    // The last range is the one checked, while the category count covers all series of the
    // definition.
    const size_t last = c.ranges.size() - 1;
    EXPECT_EQ(f.graph().series[last].rangeLastRow, c.lastRowOfLast) << c.categoryCount;
    EXPECT_EQ(f.graph().categoryCount, c.categoryCount) << c.lastRowOfLast;
  }
}

TEST(SetUpGraph, ADefinitionWithoutSeries) {
  GraphFile f = OneGraph("g", [](qpwb::NotebookBuilder &) {});
  // An old count that must not survive: with no range the result is 1, not 0 and not 9.
  f.graph().categoryCount = 9;
  f.SetUp();
  const GraphSection &g = f.graph();
  EXPECT_EQ(g.categoryCount, 1);
  // These are the starting values of the extent, high for the minimums and 0 for the maximums, so
  // that a first range replaces them. Without a range they stay, leaving first above last.
  EXPECT_EQ(g.dataFirstRow, 32000);
  EXPECT_EQ(g.dataFirstCol, 255);
  EXPECT_EQ(g.dataLastRow, 0);
  EXPECT_EQ(g.dataLastCol, 0);
  EXPECT_EQ(g.seriesCount, 0);
}

// What the previous graph left is not kept: a definition whose records end
// without a settings record gets the all-zero settings.
TEST(SetUpGraph, WithoutSettingsTheZeroSettingsApply) {
  GraphFile f = OneGraph("Beta", [](qpwb::NotebookBuilder &) {});
  GraphSection &g = f.graph();
  // Everything set from here to the call is left over from an imagined earlier graph, with values
  // that differ from the expected ones, so a field that setup skipped would show.
  g.plotRect = Rect16{1, 2, 3, 4};
  g.mainTitle = TextBlock{12, "Alpha title"};
  g.series[3].fillColour = 0x445566;
  g.series[3].fillPattern = 7;
  g.graphType = 5;
  g.autoScale = 1;
  g.axisMax = 9;
  f.SetUp();
  EXPECT_EQ(g.graphType, 0);
  EXPECT_EQ(g.autoScale, 0u);
  EXPECT_EQ(g.axisMax, 100);
  EXPECT_EQ(g.tickStep, 25);
  EXPECT_EQ(g.valueSpan, 100);
  EXPECT_EQ(g.plotRect.left, 100);
  EXPECT_EQ(g.plotRect.right, 2400);
  EXPECT_EQ(g.plotRect.bottom, 1400);
  EXPECT_STREQ(g.mainTitle.text, "");
  EXPECT_EQ(g.series[3].fillColour, 0u);
  EXPECT_EQ(g.series[3].fillPattern, 154);
  EXPECT_EQ(g.markerSize, 50);
}

TEST(SetUpGraph, DefaultSettings) {
  GraphFile f = OneGraph("g", [](qpwb::NotebookBuilder &nb) {
    nb.GraphSettings(qpwb::SettingsDataBody(qpwb::DefaultGraphSettings()));
  });
  f.SetUp();
  const GraphSection &g = f.graph();
  EXPECT_EQ(g.graphType, 1);
  EXPECT_EQ(g.plotRect.left, 100);
  EXPECT_EQ(g.plotRect.bottom, 1400);
  const Rect16 frame = FrameRect(f.st());
  EXPECT_EQ(frame.left, -500);
  EXPECT_EQ(frame.top, -500);
  EXPECT_EQ(frame.right, 3000);
  EXPECT_EQ(frame.bottom, 2000);
  // No cells: the automatic scale gives 0 to 100.
  EXPECT_EQ(g.axisMax, 100);
  EXPECT_EQ(g.tickStep, 25);
  EXPECT_EQ(g.autoScale, 0u);
}

TEST(SetUpGraph, ALegendBesideThePlotWidensTheFrame) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.legendPlacement = 1;
  // The slot is the plot width of 2300 divided by the categories: one category gives 2580 + 2300 =
  // 4880, five give 2580 + 460 = 3040. Both pass the default right edge of 3000, so the legend
  // decides the frame in each run.
  for (int categories : {1, 5}) {
    GraphFile f = OneGraph("g", [&s, categories](qpwb::NotebookBuilder &nb) {
      nb.SeriesCount(1);
      nb.RangeRecord(qpwb::kSeriesRange, Column(0, 0, static_cast<uint16_t>(categories - 1)));
      nb.LegendText("Alpha");
      nb.GraphSettings(qpwb::SettingsDataBody(s));
    });
    f.SetUp();
    const GraphSection &g = f.graph();
    EXPECT_EQ(g.legendTextMax, 6);
    // 2440 + 40 x 7 / 2; moved right by one category slot for the frame.
    EXPECT_EQ(g.legendRect.left, 2440);
    EXPECT_EQ(g.legendRect.right, 2580);
    EXPECT_EQ(FrameRect(f.st()).right, 2580 + 2300 / categories) << categories;
  }
}

TEST(SetUpGraph, AStoredLegendBoxWithoutTextsKeepsItsMark) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  // The stored right edge of 1500 is not kept: the width is worked out again from the text length,
  // which is why left and right both come out as 900.
  s.legend = qpwb::PlacedBox{1, 0, 900, 300, 1500, 600};
  GraphFile f = OneGraph("g", [&s](qpwb::NotebookBuilder &nb) {
    nb.SeriesCount(1);
    nb.RangeRecord(qpwb::kSeriesRange, Column(0, 0, 0));
    nb.GraphSettings(qpwb::SettingsDataBody(s));
  });
  f.SetUp();
  const GraphSection &g = f.graph();
  // Empty legend texts do not count: the stored box's -1 stands, and the box
  // is sized for texts of no characters: 900 + 40 x 0 / 2.
  EXPECT_EQ(g.legendTextMax, -1);
  EXPECT_EQ(g.legendRect.left, 900);
  EXPECT_EQ(g.legendRect.right, 900);
  EXPECT_EQ(FrameRect(f.st()).right, 900 + 2300);
}

TEST(SetUpGraph, LabelRangesAndLegendTexts) {
  qpwb::NotebookBuilder nb;
  nb.Header();
  // Label ranges name cells, not texts, so the position of the sheet's first cell is kept for
  // sheetPos[0], through which the lookup finds them.
  const uint32_t cells = nb.Position();
  nb.CellRecord(qpwb::Label(0, 0, "Jan"))
      .CellRecord(qpwb::Label(0, 1, "Feb"))
      .CellRecord(qpwb::Label(1, 0, "North"))
      .CellRecord(qpwb::Int(1, 1, 12))
      .SheetEnd();
  const uint32_t at = nb.Position();
  nb.GraphName("g")
      .RangeRecord(qpwb::kCategoryLabels, Column(0, 0, 1))
      .Record(qpwb::kLegendLabels, {0, 0, 1, 0, 0, 0, 1, 0})  // too short: skipped
      .RangeRecord(qpwb::kLegendLabels, Column(1, 0, 1))
      .SeriesCount(2)
      .NextSeries()
      .LegendText("South")
      .GraphEnd();
  GraphFile f(nb, {at});
  f.st()->sheetPos[0] = cells;
  // The two label tables are treated differently: legend entries are cleared before they are
  // filled, while category entries outside the range keep their old text.
  std::strcpy(f.graph().legendLabels[5], "stale");
  std::strcpy(f.graph().categoryLabels[5], "stale");
  f.SetUp();
  const GraphSection &g = f.graph();
  EXPECT_STREQ(g.categoryLabels[0], "Jan");
  EXPECT_STREQ(g.categoryLabels[1], "Feb");
  EXPECT_STREQ(g.categoryLabels[5], "stale");
  EXPECT_STREQ(g.legendLabels[0], "North");
  // The legend range covers the number cell in row 1 as well, but the legend text record comes
  // later and replaces the entry of series 1.
  EXPECT_STREQ(g.legendLabels[1], "South");
  EXPECT_STREQ(g.legendLabels[5], "");
  EXPECT_EQ(g.legendTextMax, 6);
}

TEST(SetUpGraph, ShortRecordsKeepTheRecordsAfterThem) {
  GraphFile f = OneGraph("g", [](qpwb::NotebookBuilder &nb) {
    nb.Record(qpwb::kSeriesCount, {});
    nb.Record(qpwb::kLegendText, {});
    // This range is still read correctly, which shows that the next record is found from the
    // record's stated length and not from how far the value was read.
    nb.RangeRecord(qpwb::kSeriesRange, Column(4, 0, 2));
  });
  f.SetUp();
  // The empty series-count record read the next record's type (712 > 16).
  EXPECT_EQ(f.graph().seriesCount, 16);
  EXPECT_EQ(f.graph().legendTextMax, 0);
  EXPECT_EQ(f.graph().series[0].rangeFirstCol, 4);
  EXPECT_EQ(f.graph().categoryCount, 3);
}

TEST(SetUpGraph, AnEmptyNameRecordKeepsThePreviousName) {
  GraphFile f = OneGraph("", [](qpwb::NotebookBuilder &) {});
  std::strcpy(f.graph().graphName, "before");
  f.SetUp();
  // The graph-name record holds just its NUL.
  EXPECT_STREQ(f.graph().graphName, "");
  qpwb::NotebookBuilder nb;
  nb.Header();
  const uint32_t at = nb.Position();
  // A body of zero bytes has not even a NUL to copy, so the old name stays, unlike the empty name
  // above, which overwrites it.
  nb.Record(qpwb::kGraphName, {}).GraphEnd();
  GraphFile empty(nb, {at});
  std::strcpy(empty.graph().graphName, "before");
  empty.SetUp();
  EXPECT_STREQ(empty.graph().graphName, "before");
}

TEST(SetUpGraph, AnIndexOutsideTheListReadsNoDefinition) {
  GraphFile f = OneGraph(
      "g", [](qpwb::NotebookBuilder &nb) { nb.RangeRecord(qpwb::kSeriesRange, Column(4, 0, 2)); });
  // The list has one entry, so 1 is just past its end, 5 is far past it and -3 lies before it.
  // Index 0 is never used, so a name "g" or a count of 3 would mean the definition had been read
  // after all.
  for (int index : {1, 5, -3}) {
    f.st()->save.graphIndex = static_cast<int16_t>(index);
    f.SetUp();
    EXPECT_EQ(f.st()->save.graphIndex, index + 1);
    EXPECT_STREQ(f.graph().graphName, "");
    EXPECT_EQ(f.graph().categoryCount, 1);
    // The drawing frame is still prepared when no definition is read.
    EXPECT_EQ(GetU16(f.graph().drawingFrame, QPW_FRAME_SIZE_FIELD), QPW_FRAME_SIZE);
  }
}

TEST(SetUpGraph, PrimesTheFont) {
  GraphFile f = OneGraph("g", [](qpwb::NotebookBuilder &) {});
  uint8_t *font = f.st()->fontRec;
  // The fill marks what setup leaves alone: bytes 4-7 and 10-11 must still be 0x77 afterwards. The
  // array below is zero past its listed values, so the rest of the record must have been cleared.
  std::memset(font, 0x77, kFontRecSize);
  f.SetUp();
  const uint8_t expected[kFontRecSize] = {0x2C, 0x01, 0,    0,    0x77, 0x77, 0x77, 0x77,
                                          0x90, 0x01, 0x77, 0x77, 0,    0,    0,    0,
                                          0,    16,   'A',  'r',  'i',  'a',  'l'};
  EXPECT_EQ(std::memcmp(font, expected, kFontRecSize), 0);
}

TEST(GraphSections, OneSheetAndTwoGraphs) {
  // The graph definitions stand among the global records before the sheets.
  qpwb::NotebookBuilder nb;
  nb.Header();
  qpwb::GraphSettings bars = qpwb::DefaultGraphSettings();
  nb.AddGraph({"First", {}, {}, {{Column(0, 0, 1), "s"}}, qpwb::SettingsDataBody(bars)});
  qpwb::GraphSettings plot = bars;
  // The left edge of -800 lies outside the default frame's -500 and moves it; the right edge of
  // 2000 is inside 3000 and changes nothing. The two SetDrawingFrame lines thus differ, which
  // shows that each graph uses its own settings.
  plot.plot = qpwb::PlacedBox{1, 0, -800, 0, 2000, 1000};
  nb.AddGraph({"Second", {}, {}, {{Column(0, 0, 1), "t"}}, qpwb::SettingsDataBody(plot)});
  nb.AddSheet({0, "", {qpwb::Int(0, 0, 7), qpwb::Int(0, 1, 9)}});
  nb.Trailer();
  nb.Eof();
  const qpwtest::TraceResult r = qpwtest::TraceNotebook(nb.Bytes());
  // Stops the test here if the open fails, since the trace would then say nothing about the
  // sections.
  ASSERT_EQ(r.openResult, 0);
  EXPECT_TRUE(r.session.completed);
  // The section calls and breaks, without the cells and drawings between.
  qpwtest::Lines sections;
  int paletteEntries = 0;
  for (const std::string &line : r.lines) {
    // Must come before the wider "Palette" test below, which would otherwise add every entry to
    // the compared lines. The count is the total over both graphs.
    if (line.find("\"fn\":\"PaletteEntry\"") != std::string::npos) {
      ++paletteEntries;
    } else if (line.find("\"fn\":\"SetSection") != std::string::npos ||
               line.find("Palette") != std::string::npos ||
               line.find("\"fn\":\"SetDrawingFrame\"") != std::string::npos ||
               (line.find("\"fn\":\"EmitBreak\"") != std::string::npos &&
                line.find("\"kind\":4") == std::string::npos)) {
      sections.push_back(line);
    }
  }
  EXPECT_EQ(paletteEntries, 32);
  const qpwtest::Lines expected = {
      R"({"fn":"SetSectionType","type":1})",
      R"({"fn":"SetSectionName","name":"Sheet A","texthex":"53686565742041"})",
      R"({"fn":"EmitBreak","kind":3,"ret":1})",
      R"({"fn":"SetSectionType","type":6})",
      R"({"fn":"BeginPalette"})",
      R"({"fn":"EndPalette"})",
      R"({"fn":"SetDrawingFrame","left":-500,"top":-500,"right":3000,"bottom":2000,)"
      R"("hex":"14000cfe0cfeb80bd007900090000200ffffff00"})",
      R"({"fn":"SetSectionName","name":"First","texthex":"4669727374"})",
      R"({"fn":"EmitBreak","kind":10,"ret":0})",
      R"({"fn":"EmitBreak","kind":3,"ret":1})",
      R"({"fn":"SetSectionType","type":6})",
      R"({"fn":"BeginPalette"})",
      R"({"fn":"EndPalette"})",
      R"({"fn":"SetDrawingFrame","left":-800,"top":-500,"right":3000,"bottom":2000,)"
      R"("hex":"1400e0fc0cfeb80bd007900090000200ffffff00"})",
      R"({"fn":"SetSectionName","name":"Second","texthex":"5365636f6e64"})",
      R"({"fn":"EmitBreak","kind":10,"ret":0})",
      R"({"fn":"EmitBreak","kind":2,"ret":1})",
  };
  // Compares order as well as content: the sheet comes first although its records follow the graph
  // definitions in the file, and each graph's type, palette and frame precede its name.
  EXPECT_EQ(sections, expected);
}

}  // namespace
}  // namespace qpw
