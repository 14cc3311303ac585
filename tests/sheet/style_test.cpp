#include "sheet/style.h"

#include <gtest/gtest.h>

#include <iterator>

#include "builder/notebook_builder.h"
#include "core/byte_order.h"
#include "sheet/state_fixture.h"

namespace {

using qpw::GetU16;
using qpw::GetU32;

struct Display {
  uint16_t displayType;
  uint32_t flags;
  uint16_t precision;
  uint16_t alignment;
  uint16_t attributes;
};

bool operator==(const Display &a, const Display &b) {
  return a.displayType == b.displayType && a.flags == b.flags && a.precision == b.precision &&
         a.alignment == b.alignment && a.attributes == b.attributes;
}

std::ostream &operator<<(std::ostream &os, const Display &d) {
  return os << "{type " << d.displayType << ", flags 0x" << std::hex << d.flags << std::dec
            << ", precision " << d.precision << ", alignment " << d.alignment << ", attributes "
            << d.attributes << "}";
}

Display ReadDisplay(const FilterState *st) {
  return {GetU16(st->dataCell, QPW_CELL_DISPLAY_TYPE), GetU32(st->dataCell, QPW_CELL_DISPLAY_FLAGS),
          GetU16(st->dataCell, QPW_CELL_PRECISION), GetU16(st->dataCell, QPW_CELL_ALIGNMENT),
          GetU16(st->dataCell, QPW_CELL_ATTRIBUTES)};
}

// Before each resolution the display fields hold these marks, so that a field
// a style leaves alone shows as the mark.
constexpr Display kMarks = {0x55, 0x1, 0x66, 7, 0x77};

void SetMarks(FilterState *st) {
  qpw::PutU16(st->dataCell, QPW_CELL_DISPLAY_TYPE, kMarks.displayType);
  qpw::PutU32(st->dataCell, QPW_CELL_DISPLAY_FLAGS, kMarks.flags);
  qpw::PutU16(st->dataCell, QPW_CELL_PRECISION, kMarks.precision);
  qpw::PutU16(st->dataCell, QPW_CELL_ALIGNMENT, kMarks.alignment);
  qpw::PutU16(st->dataCell, QPW_CELL_ATTRIBUTES, kMarks.attributes);
}

struct Case {
  uint8_t format;
  uint8_t alignment;
  uint8_t font;
  Display expected;
};

constexpr uint16_t kM = 0xFFFF;  // "the mark" in the table below
constexpr Display M(uint16_t type, uint32_t flags, uint16_t precision, uint16_t alignment,
                    uint16_t attributes) {
  return {type == kM ? kMarks.displayType : type, flags == kM ? kMarks.flags : flags,
          precision == kM ? kMarks.precision : precision,
          alignment == kM ? kMarks.alignment : alignment,
          attributes == kM ? kMarks.attributes : attributes};
}

// Font 1 is bold and italic (word 3), font 2 underlined and struck out (word 12).
const Case kCases[] = {
    {0x12, 0, 0, M(4, kM, 2, kM, kM)},
    {0x92, 0, 0, M(4, kM, 2, kM, kM)},  // bit 7 is not part of the kind
    {0x22, 0, 0, M(3, kM, 2, kM, kM)},
    {0x32, 0, 0, M(1, 8, 2, kM, kM)},
    {0x42, 0, 0, M(2, kM, 2, kM, kM)},
    {0x52, 0, 0, M(4, 8, 2, kM, kM)},
    {0x1F, 0, 0, M(4, kM, 15, kM, kM)},
    {0x05, 0, 0, M(6, 0x212200, 1616, kM, kM)},
    {0x65, 0, 0, M(6, 0x212200, 1616, kM, kM)},
    {0x06, 0, 0, M(6, 0x202200, 80, kM, kM)},
    {0x07, 0, 0, M(6, 0x12200, 1032, kM, kM)},
    {0x68, 0, 0, M(6, 0x214100, 1672, kM, kM)},
    {0x09, 0, 0, M(6, 0x204100, 136, kM, kM)},
    {0x0A, 0, 0, M(7, 0xc0000, 4096, kM, kM)},
    {0x6B, 0, 0, M(7, 0xa0000, 4096, kM, kM)},
    {0x0C, 0, 0, M(7, 0x40000, 4096, kM, kM)},
    {0x0D, 0, 0, M(7, 0x20000, 4096, kM, kM)},
    {0x00, 0, 0, M(kM, kM, kM, kM, kM)},
    {0x04, 0, 0, M(kM, kM, kM, kM, kM)},
    {0x0E, 0, 0, M(kM, kM, kM, kM, kM)},
    {0x6F, 0, 0, M(kM, kM, kM, kM, kM)},
    {0x74, 0, 0, M(kM, kM, kM, kM, kM)},  // no custom format has id 4
    {0x73, 0, 0, M(5, 0x200, 0x41, kM, kM)},
    {0x00, 0x01, 0, M(kM, kM, kM, 0, kM)},
    {0x00, 0x02, 0, M(kM, kM, kM, 2, kM)},
    {0x00, 0x03, 0, M(kM, kM, kM, 1, kM)},
    {0x00, 0x06, 0, M(kM, kM, kM, 2, kM)},
    {0x00, 0xFB, 0, M(kM, kM, kM, 1, kM)},  // only bits 0-2 are the code
    {0x00, 0x04, 0, M(kM, kM, kM, kM, kM)},
    {0x00, 0x05, 0, M(kM, kM, kM, kM, kM)},
    {0x00, 0x07, 0, M(kM, kM, kM, kM, kM)},
    {0x00, 0x00, 1, M(kM, kM, kM, kM, 3)},
    {0x00, 0x00, 2, M(kM, kM, kM, kM, 12)},
    {0x00, 0x00, 128, M(kM, kM, kM, kM, 9)},
    {0x00, 0x00, 129, M(kM, kM, kM, kM, kM)},
    {0x32, 0x03, 2, M(1, 8, 2, 1, 12)},
};

struct Layout {
  uint16_t version;
  bool longBodies;  // 12-byte style bodies
  uint16_t fileId;
};

// Every layout a notebook may have, including 12-byte bodies under version
// word 0x1001 and 8-byte bodies opened as 1429: the style table decides.
const Layout kLayouts[] = {
    {qpwb::kVersionQpw, false, QPW_FILE_ID_QPW},
    {qpwb::kVersionQpw6, true, QPW_FILE_ID_QPW6},
    {qpwb::kVersionQpw, true, QPW_FILE_ID_QPW},
    {qpwb::kVersionQpw6, false, QPW_FILE_ID_QPW6},
};

// A notebook whose style table holds a filler style 1, then every case.
struct StyledNotebook {
  std::vector<uint8_t> bytes;
  uint32_t tablePos;
};

StyledNotebook BuildStyles(const Layout &layout) {
  qpwb::NotebookBuilder nb;
  nb.Header(layout.version).LongStyles(layout.longBodies);
  const uint32_t tablePos = nb.Position();
  nb.Style(0x0E, 0x04, 0);
  for (const Case &c : kCases) {
    nb.Style(c.format, c.alignment, c.font);
  }
  nb.SheetBegin(0).Eof();
  return {nb.Bytes(), tablePos};
}

void PrepareState(uint32_t tablePos, FilterState *st) {
  st->styleTablePos = tablePos;
  st->fontFlags[0] = 3;
  st->fontFlags[1] = 12;
  st->fontFlags[127] = 9;
  st->customFormatCount = 2;
  st->customFormats[0] = {5, 6, 7, 8};
  st->customFormats[1] = {3, 5, 0x41, 0x200};
}

TEST(ResolveStyle, MapsFormatAlignmentAndFontForEveryStyleLayout) {
  for (const Layout &layout : kLayouts) {
    SCOPED_TRACE(testing::Message() << "version " << layout.version << " long " << layout.longBodies
                                    << " id " << layout.fileId);
    StyledNotebook nb = BuildStyles(layout);
    qpwtest::StateFixture fx(nb.bytes, layout.fileId);
    PrepareState(nb.tablePos, fx.state);
    uint16_t style = 2;
    for (const Case &c : kCases) {
      SCOPED_TRACE(testing::Message() << "style " << style << " format 0x" << std::hex
                                      << int{c.format} << " alignment 0x" << int{c.alignment});
      SetMarks(fx.state);
      qpw::LocalSeek(fx.state->file, 7, qpw::kSeekSet);
      qpw::ResolveStyle(style++, fx.state);
      EXPECT_EQ(ReadDisplay(fx.state), c.expected);
      EXPECT_EQ(qpw::LocalTell(fx.state->file), 7u);
    }
  }
}

TEST(ResolveStyle, FirstRecordOfAnotherLengthLeavesTheStepToTheFileId) {
  // The first style record has a 4-byte body. Style 2 is then looked for 12
  // bytes on (1420) or 16 bytes on (1429); a style record starts at each, the
  // first with format byte 0xCE (the second's type) and font 50 (the second's
  // format byte: a font without attributes), the second with 0x32 and font 0.
  qpwb::NotebookBuilder nb;
  nb.Header();
  const uint32_t tablePos = nb.Position();
  nb.Record(qpwb::kStyle, {0, 0, 0, 0});
  nb.Raw({0, 0, 0, 0, 0xCE, 0, 8, 0, 0xCE, 0, 8, 0, 0x32, 0, 0, 0, 0, 0, 0, 0});
  nb.SheetBegin(0);
  for (const uint16_t fileId : {uint16_t{QPW_FILE_ID_QPW}, uint16_t{QPW_FILE_ID_QPW6}}) {
    qpwtest::StateFixture fx(nb.Bytes(), fileId);
    fx.state->styleTablePos = tablePos;
    SetMarks(fx.state);
    qpw::ResolveStyle(2, fx.state);
    const Display expected = fileId == QPW_FILE_ID_QPW ? M(QPW_DISPLAY_PERCENT, kM, 14, kM, 0)
                                                       : M(QPW_DISPLAY_CURRENCY, 8, 2, kM, kM);
    EXPECT_EQ(ReadDisplay(fx.state), expected) << "file id " << fileId;
  }
}

TEST(ResolveStyle, NumberWithoutStyleRecordChangesNothing) {
  StyledNotebook nb = BuildStyles(kLayouts[0]);
  const auto beyond = static_cast<uint16_t>(std::size(kCases) + 2);  // the sheet-begin record
  qpwtest::StateFixture fx(nb.bytes);
  PrepareState(nb.tablePos, fx.state);
  for (const uint16_t style : {beyond, uint16_t{4095}}) {
    SetMarks(fx.state);
    qpw::ResolveStyle(style, fx.state);
    EXPECT_EQ(ReadDisplay(fx.state), kMarks) << "style " << style;
  }
  // Without a style table (position 0) the file-header record stands there.
  fx.state->styleTablePos = 0;
  SetMarks(fx.state);
  qpw::ResolveStyle(1, fx.state);
  EXPECT_EQ(ReadDisplay(fx.state), kMarks);
}

}  // namespace
