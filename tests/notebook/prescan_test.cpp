// The pre-scan of the global records: styles, fonts, custom formats, the
// graph list and the records with their own framing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notebook/open_harness.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;
using qpwtest::OpenedNotebook;

const std::string kActive = "<Active Graph>";

TEST(PreScan, RecordsStylesFontsFormatsAndGraphs) {
  NotebookBuilder nb;
  nb.Header().Record(150, {9, 9}).GraphName(kActive);
  const uint32_t stylePos = nb.Position();
  nb.Style(1).Style(2, 1, 1).Style(3);
  const uint8_t attributes[] = {0x01, 0x02, 0x04, 0x20, 0x27, 0xFF, 0xD8, 0x00};
  const uint16_t words[] = {1, 2, 4, 8, 15, 15, 0, 0};
  for (uint8_t a : attributes) {
    nb.Font(a, {0xAA, 0xBB});
  }
  nb.CustomFormat(40, "N0.00").Style(4).CustomFormat(41, "TDD-Mon-YY");
  std::vector<uint32_t> graphs;
  for (int i = 0; i < 300; ++i) {
    graphs.push_back(nb.Position());
    nb.GraphName("graph " + std::to_string(i));
    if (i % 100 == 7) {
      nb.GraphName(kActive).Record833(3).GraphEnd({1, 2, 3}, 16);
    }
  }
  const uint32_t sheetPos = nb.Position();
  nb.SheetBegin(0).GraphName("after the first sheet").Eof();

  OpenedNotebook open(nb.Bytes(), 1420);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(qpw::LocalTell(open.file), sheetPos);
  EXPECT_EQ(open.st->styleTablePos, stylePos);
  ASSERT_EQ(open.st->fontCount, 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(open.st->fontFlags[i], words[i]) << "font " << i + 1;
  }
  ASSERT_EQ(open.st->customFormatCount, 2);
  EXPECT_EQ(open.st->customFormats[0].id, 40);
  EXPECT_EQ(open.st->customFormats[0].precision, 2);
  EXPECT_EQ(open.st->customFormats[1].id, 41);
  EXPECT_EQ(open.st->customFormats[1].displayFlags, 0x212800u);
  EXPECT_EQ(open.GraphPositions(), graphs);
  EXPECT_EQ(open.st->graphPosCapacity, 384u);
  EXPECT_EQ(open.st->save.graphIndex, 0);
  EXPECT_EQ(open.st->section.sectionType, QPW_SECTION_SHEET);
}

TEST(PreScan, GraphListGrowsWhenTheCountReachesTheCapacity) {
  struct Case {
    int graphs;
    uint32_t capacity;
  };
  for (const Case &c :
       {Case{0, 0}, Case{1, 128}, Case{127, 128}, Case{128, 256}, Case{129, 256}, Case{256, 384}}) {
    NotebookBuilder nb;
    nb.Header();
    std::vector<uint32_t> graphs;
    for (int i = 0; i < c.graphs; ++i) {
      graphs.push_back(nb.Position());
      nb.GraphName("g");
    }
    nb.SheetBegin(0);
    OpenedNotebook open(nb.Bytes(), 1420);
    ASSERT_EQ(open.result, 0);
    EXPECT_EQ(open.GraphPositions(), graphs) << c.graphs;
    EXPECT_EQ(open.st->graphPosCapacity, c.capacity) << c.graphs;
    EXPECT_EQ(open.st->graphPosList == nullptr, c.graphs == 0);
    PxStreamClose(open.file, open.st);
    EXPECT_TRUE(open.st->graphPosList == nullptr);
  }
}

TEST(PreScan, OnlyTheExactActiveGraphNameIsLeftOut) {
  struct Case {
    std::string what;
    ByteVector body;
    bool listed;
  };
  ByteVector exact(kActive.begin(), kActive.end());
  exact.push_back(0);
  ByteVector longer = exact;
  longer.push_back(0);
  ByteVector noNul(kActive.begin(), kActive.end());
  ByteVector other = exact;
  other[13] = ']';
  const Case cases[] = {{"exact", exact, false},
                        {"one byte longer", longer, true},
                        {"without its NUL", noNul, true},
                        {"other text of the same length", other, true},
                        {"empty", {}, true}};
  for (const Case &c : cases) {
    NotebookBuilder nb;
    nb.Header().Record(601, c.body);
    const uint32_t sheetPos = nb.Position();
    nb.SheetBegin(0);
    OpenedNotebook open(nb.Bytes(), 1420);
    ASSERT_EQ(open.result, 0) << c.what;
    EXPECT_EQ(open.st->save.graphCount, c.listed ? 1 : 0) << c.what;
    EXPECT_EQ(qpw::LocalTell(open.file), sheetPos) << c.what;
  }
}

TEST(PreScan, FontsBeyondTheTableAndShortFontBodies) {
  NotebookBuilder nb;
  nb.Header();
  for (int i = 0; i < 129; ++i) {
    nb.Font(i == 128 ? 0x01 : 0x02);
  }
  nb.Record(207, {}).Record(207, {5}).Record(207, {5, 0}).Record(207, {5, 0, 1, 2, 3, 4});
  const uint32_t stylePos = nb.Position();
  nb.Style(1);
  const uint32_t sheetPos = nb.Position();
  nb.SheetBegin(0);
  OpenedNotebook open(nb.Bytes(), 1420);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.st->fontCount, 128);
  EXPECT_EQ(open.st->fontFlags[127], 2);
  EXPECT_EQ(open.st->styleTablePos, stylePos);
  EXPECT_EQ(qpw::LocalTell(open.file), sheetPos);
}

TEST(PreScan, CustomFormatsBeyondSixteenAreSkippedWhole) {
  NotebookBuilder nb;
  nb.Header();
  for (uint16_t i = 0; i < 17; ++i) {
    nb.CustomFormat(i, i == 16 ? "TDD-Mon-YY" : "N0.0");
  }
  const uint32_t stylePos = nb.Position();
  nb.Style(1).SheetBegin(0);
  OpenedNotebook open(nb.Bytes(), 1420);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.st->customFormatCount, 16);
  EXPECT_EQ(open.st->customFormats[15].id, 15);
  EXPECT_EQ(open.st->styleTablePos, stylePos);
}

TEST(PreScan, FixedLengthRecordIsSkippedBy75Bytes) {
  for (uint16_t lengthField : std::initializer_list<uint16_t>{0, 10, 75, 200, 65535}) {
    NotebookBuilder nb;
    nb.Header().Record833(lengthField);
    const uint32_t sheetPos = nb.Position();
    nb.SheetBegin(0);
    OpenedNotebook open(nb.Bytes(), 1420);
    EXPECT_EQ(open.result, 0) << lengthField;
    EXPECT_EQ(qpw::LocalTell(open.file), sheetPos) << lengthField;
  }
}

TEST(PreScan, GraphEndScanFindsTheMarkRecord) {
  struct Case {
    std::string what;
    ByteVector afterHeader;  // bytes after the 799 header, before the sheet
    int16_t result;
  };
  const ByteVector zeros16(16);
  auto join = [](std::initializer_list<ByteVector> parts) {
    ByteVector out;
    for (const ByteVector &p : parts) {
      out.insert(out.end(), p.begin(), p.end());
    }
    return out;
  };
  const Case cases[] = {
      {"mark of length 0", {0x24, 0x03, 0, 0}, 0},
      {"mark of length 16", join({{7, 0x24, 0x03, 16, 0}, zeros16}), 0},
      {"mark of length 32", join({{0x24, 0x03, 32, 0}, zeros16, zeros16}), 0},
      // If 24 24 03 matched, the record after it would be a type-75 record.
      {"24 24 03 is no match", {0x24, 0x24, 0x03, 0, 0, 75, 0, 0, 0, 0x24, 0x03, 0, 0}, 0},
      {"24 24 24 03 is a match", {0x24, 0x24, 0x24, 0x03, 0, 0}, 0},
      // Lengths 48 and 17 are passed over; taking them would land elsewhere.
      {"length 48 passed over",
       join({{0x24, 0x03, 48, 0, 75, 0, 0, 0, 0x24, 0x03, 16, 0}, zeros16}), 0},
      {"length 17 passed over", join({{0x24, 0x03, 17, 0, 0x24, 0x03, 32, 0}, zeros16, zeros16}),
       0},
  };
  for (const Case &c : cases) {
    NotebookBuilder nb;
    nb.Header().Record(799, {}).Raw(c.afterHeader);
    const uint32_t sheetPos = nb.Position();
    nb.SheetBegin(0);
    OpenedNotebook open(nb.Bytes(), 1420);
    EXPECT_EQ(open.result, c.result) << c.what;
    EXPECT_EQ(qpw::LocalTell(open.file), sheetPos) << c.what;
  }
}

TEST(PreScan, EndOfTheFileInsideARecordEndsTheOpen) {
  struct Case {
    std::string what;
    ByteVector tail;  // the last bytes of the file, after the header
  };
  const Case cases[] = {
      {"graph-end scan without a mark", {0xDF, 0x03, 0, 0, 1, 2, 0x24, 0x24, 0xCA, 0}},
      {"graph-end scan ends on a 0x24", {0xDF, 0x03, 0, 0, 0x24}},
      {"graph-end mark without its length", {0xDF, 0x03, 0, 0, 0x24, 0x03, 0}},
      {"graph-end mark of length 48 at the end", {0xDF, 0x03, 0, 0, 0x24, 0x03, 48, 0}},
      {"graph name longer than the file", {0x59, 0x02, 20, 0, 'a', 'b'}},
      {"style longer than the file", {0xCE, 0x00, 0x88, 0x13}},
      {"font cut after its header", {0xCF, 0x00, 3, 0}},
      {"custom format without its NUL", {0xE6, 0x00, 9, 0, 1, 0, 'T', 'D', 'D'}},
      {"fixed-length record cut", {0x41, 0x03, 75, 0, 1, 2, 3}},
      {"type word cut", {0xCA}},
  };
  for (const Case &c : cases) {
    NotebookBuilder nb;
    nb.Header().Raw(c.tail);
    OpenedNotebook open(nb.Bytes(), 1420);
    EXPECT_EQ(open.result, -3) << c.what;
  }
}

TEST(PreScan, GraphCountStaysWithinItsSixteenBits) {
  for (int graphs : {32767, 32768}) {
    NotebookBuilder nb;
    nb.Header();
    for (int i = 0; i < graphs; ++i) {
      nb.Record(601, {});
    }
    nb.SheetBegin(0);
    OpenedNotebook open(nb.Bytes(), 1420);
    if (graphs == 32767) {
      EXPECT_EQ(open.result, 0);
      EXPECT_EQ(open.st->save.graphCount, 32767);
    } else {
      EXPECT_EQ(open.result, -6);
      EXPECT_TRUE(open.st->graphPosList == nullptr);
    }
  }
}

}  // namespace
