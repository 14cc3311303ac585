// Notebooks cut short or generated at random open with a defined result.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "builder/random_notebook.h"
#include "core/byte_order.h"
#include "notebook/open_harness.h"
#include "notebook/prescan.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;
using qpwtest::OpenedNotebook;

TEST(Truncation, EveryCutBeforeTheFirstSheetEndsTheOpenWithNoSheet) {
  NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw6).Style(1).Style(2).Font(0x21).Font(0x02);
  nb.CustomFormat(1, "TDD-Mon-YY").CustomFormat(2, "N$#,##0.00;'neg'");
  nb.Record833(75).GraphName("<Active Graph>");
  qpwb::Graph graph;
  graph.name = "Sales";
  qpwb::Series series;
  series.range = {1, 0, 1, 9, 0, 0};
  series.legend = "first";
  graph.series.push_back(series);
  graph.settings = ByteVector{0x24, 0x24, 0x03, 0x24, 0x24, 0x24};
  nb.AddGraph(graph).Record(408, {1, 2, 3});
  const uint32_t sheetPos = nb.Position();
  qpwb::Sheet sheet;
  sheet.name = "A";
  sheet.cells = {qpwb::Int(0, 0, 5)};
  nb.AddSheet(sheet).Trailer().Eof();
  const ByteVector whole = nb.Bytes();

  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    OpenedNotebook open(ByteVector(whole.begin(), whole.begin() + static_cast<long>(cut)), 1429);
    // A cut version word does not fit file id 1429.
    const int16_t expected = cut < 6 ? -2 : cut < sheetPos + 2 ? -3 : 0;
    ASSERT_EQ(open.result, expected) << "cut at " << cut;
    if (expected == 0) {
      ASSERT_EQ(qpw::LocalTell(open.file), sheetPos) << "cut at " << cut;
      ASSERT_EQ(open.st->save.graphCount, 1);
    }
  }
}

TEST(Truncation, RandomNotebooksReportWhatWasWritten) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    qpwb::RandomOptions options;
    options.graphs = static_cast<int>(seed % 4);
    const qpwb::RandomNotebook rnd = qpwb::MakeRandomNotebook(seed, options);
    const uint16_t fileId = rnd.version == qpwb::kVersionQpw6 ? 1429 : 1420;
    OpenedNotebook open(rnd.bytes, fileId);
    ASSERT_EQ(open.result, 0) << "seed " << seed;
    const size_t fonts = std::min<size_t>(rnd.fontAttributes.size(), 128);
    ASSERT_EQ(open.st->fontCount, fonts) << "seed " << seed;
    for (size_t i = 0; i < fonts; ++i) {
      EXPECT_EQ(open.st->fontFlags[i], qpw::FontAttributeWord(rnd.fontAttributes[i]));
    }
    const size_t formats = std::min<size_t>(rnd.customFormats.size(), 16);
    ASSERT_EQ(open.st->customFormatCount, formats) << "seed " << seed;
    for (size_t i = 0; i < formats; ++i) {
      EXPECT_EQ(open.st->customFormats[i].id, rnd.customFormats[i].first);
    }
    EXPECT_EQ(static_cast<size_t>(open.st->save.graphCount), rnd.graphs.size());
    EXPECT_EQ(qpw::GetU16(open.bytes.data(), qpw::LocalTell(open.file)), 202);
  }
}

}  // namespace
