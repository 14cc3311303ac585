// Opening a notebook: results, the open information record and the fields
// the open resets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "notebook/open_harness.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;
using qpwtest::OpenedNotebook;

ByteVector HeaderThen(uint16_t version, uint16_t type, const ByteVector &body = {}) {
  NotebookBuilder nb;
  nb.Header(version).Record(type, body).SheetBegin(0).Eof();
  return nb.Bytes();
}

ByteVector SheetRightAfterHeader(uint16_t version) {
  return HeaderThen(version, 150, {});
}

TEST(Open, ResultsForEachCause) {
  struct Case {
    std::string what;
    ByteVector bytes;
    uint16_t fileId;
    int16_t result;
  };
  NotebookBuilder justSheet;
  justSheet.Header(qpwb::kVersionQpw).SheetBegin(0);
  NotebookBuilder noSheet;
  noSheet.Header(qpwb::kVersionQpw).Style(1).Font(1);
  const Case cases[] = {
      {"1420 takes 0x1001", SheetRightAfterHeader(0x1001), 1420, 0},
      {"1420 takes 0x1002", SheetRightAfterHeader(0x1002), 1420, 0},
      {"1429 takes 0x1002", SheetRightAfterHeader(0x1002), 1429, 0},
      {"1411 takes 0x1001", SheetRightAfterHeader(0x1001), 1411, 0},
      {"other ids take any word", SheetRightAfterHeader(0x4321), 7, 0},
      {"1420 takes any word", SheetRightAfterHeader(0x4321), 1420, 0},
      {"1429 refuses 0x1001", SheetRightAfterHeader(0x1001), 1429, -2},
      {"1411 refuses 0x1002", SheetRightAfterHeader(0x1002), 1411, -2},
      {"version before record 75", HeaderThen(0x1001, 75), 1429, -2},
      {"record 75", HeaderThen(0x1001, 75), 1420, -4},
      {"sheet-begin right after the header", justSheet.Bytes(), 1420, 0},
      {"end of file before a sheet", noSheet.Bytes(), 1420, -3},
      {"empty file", {}, 1420, -3},
      {"empty file as 1429", {}, 1429, -2},
  };
  for (const Case &c : cases) {
    OpenedNotebook nb(c.bytes, c.fileId);
    EXPECT_EQ(nb.result, c.result) << c.what;
  }
}

TEST(Open, TrailerRecordsEndTheOpenAndNeighboursAreSkipped) {
  for (uint16_t type = 400; type <= 415; ++type) {
    const bool trailer =
        type == 401 || (type >= 403 && type <= 407) || type == 409 || type == 412 || type == 414;
    OpenedNotebook nb(HeaderThen(qpwb::kVersionQpw, type, {1, 2, 3}), 1420);
    EXPECT_EQ(nb.result, trailer ? -3 : 0) << "type " << type;
  }
}

TEST(Open, InfoIsFilledExactlyEvenWhenTheOpenFails) {
  const uint8_t expected[28] = {121, 0,   3,   0,   'Q', 'u', 'a', 't', 't', 'r',
                                'o', ' ', 'P', 'r', 'o', ' ', 'f', 'o', 'r', ' ',
                                'W', 'i', 'n', 'd', 'o', 'w', 's', 0};
  for (int fileId : {1420, 1429}) {
    OpenedNotebook nb(SheetRightAfterHeader(qpwb::kVersionQpw), static_cast<uint16_t>(fileId));
    EXPECT_EQ(std::memcmp(nb.info.data(), expected, sizeof expected), 0);
    for (size_t i = sizeof expected; i < nb.info.size(); ++i) {
      EXPECT_EQ(nb.info[i], 0xEE) << "byte " << i;
    }
  }
}

TEST(Open, StandsOnTheFirstSheetBeginRecord) {
  NotebookBuilder nb;
  nb.Header().Style(1).Record(150, {1, 2, 3, 4, 5});
  const uint32_t sheetPos = nb.Position();
  nb.SheetBegin(3).Eof();
  OpenedNotebook open(nb.Bytes(), 1420);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(qpw::LocalTell(open.file), sheetPos);
  EXPECT_EQ(qpw::LocalGetWord(open.file), 202);
}

TEST(Open, ResetsThePerNotebookFields) {
  OpenedNotebook nb(SheetRightAfterHeader(qpwb::kVersionQpw6));
  FilterState *st = nb.st;
  static uint32_t notAList[1];
  st->emitLastCol = 9;
  st->styleTablePos = 77;
  st->fontCount = 5;
  st->customFormatCount = 3;
  st->save.graphCount = 2;
  st->save.graphIndex = 4;
  st->graphPosList = notAList;
  st->section.sectionType = QPW_SECTION_GRAPH;
  ASSERT_EQ(nb.Open(1429), 0);
  LocalFile *file = nb.file;

  EXPECT_EQ(st->fileId, 1429);
  EXPECT_TRUE(st->file == file);
  EXPECT_EQ(st->emitLastCol, 0);
  EXPECT_EQ(st->styleTablePos, 0u);
  EXPECT_EQ(st->fontCount, 0);
  EXPECT_EQ(st->customFormatCount, 0);
  EXPECT_EQ(st->save.graphCount, 0);
  EXPECT_EQ(st->save.graphIndex, 0);
  EXPECT_TRUE(st->graphPosList == nullptr);
  EXPECT_EQ(st->section.sectionType, QPW_SECTION_SHEET);
  EXPECT_EQ(qpw::GetU16(st->dataCell, 0), 32);
  EXPECT_EQ(qpw::GetU16(st->textCellHeader, 0), 6);
  const uint16_t codes[25] = {1,    2,    3,    4,    5,     8,     16,   24,   32,
                              40,   64,   128,  192,  256,   320,   512,  1024, 1536,
                              2048, 2560, 4096, 8192, 12288, 16384, 20480};
  EXPECT_EQ(std::memcmp(st->posCodes, codes, sizeof codes), 0);
}

}  // namespace
