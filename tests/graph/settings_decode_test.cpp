/*
 * Checks the way from a stored settings record to ConvertedSettings. ReadSettingsRecord brings the
 * record body into a buffer of the state, DecodeSettings unpacks its codes, MergeDefaultSettings
 * combines the result with the default record by XOR, and ConvertSettings picks out the fields. A
 * stored record therefore holds differences from the defaults, and an empty stream means no
 * difference. The builder helpers go the opposite way, so a test can state settings and expect
 * them back.
 */
#include "graph/settings_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "builder/graph_settings.h"
#include "core/byte_order.h"
#include "graph/settings_apply.h"
#include "graph_fixture.h"

namespace qpw {
namespace {

using qpwb::ByteVector;

ByteVector LibraryDefaults() {
  ByteVector out(kStoredSettingsSize);
  BuildDefaultSettings(out.data());
  return out;
}

// Clears the padding as well as the fields, since IsZero and the memcmp below look at each byte.
std::unique_ptr<ConvertedSettings> Zeroed() {
  auto converted = std::make_unique<ConvertedSettings>();
  std::memset(converted.get(), 0, sizeof(ConvertedSettings));
  return converted;
}

bool IsZero(const ConvertedSettings &converted) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(&converted);
  for (size_t i = 0; i < sizeof converted; ++i) {
    if (bytes[i] != 0) {
      return false;
    }
  }
  return true;
}

// Decodes the record at the start of `bytes` through the notebook reader.
struct Decoded {
  std::unique_ptr<ConvertedSettings> converted = Zeroed();
  uint32_t endPos = 0;
};

// The result is 0 even when the record is of another kind, so callers must look at the converted
// settings and the end position to tell the cases apart.
Decoded DecodeRecords(const ByteVector &bytes) {
  MemoryNotebook file(bytes);
  Decoded result;
  EXPECT_EQ(DecodeSettings(result.converted.get(), ReadSettingsRecord, file.st()), 0);
  result.endPos = file.Tell();
  return result;
}

ByteVector SettingsRecord(const ByteVector &body) {
  return qpwb::NotebookBuilder().Record(qpwb::kSettingsData, body).Bytes();
}

TEST(BuildDefaultSettings, HoldsTheDefaultValues) {
  const ByteVector d = LibraryDefaults();
  EXPECT_EQ(d, qpwb::DefaultSettingsRecord());
  EXPECT_EQ(GetU16(d.data(), 2), 1);
  EXPECT_EQ(GetU16(d.data(), 10), 1);
  EXPECT_EQ(GetU16(d.data(), 12), 1);
  EXPECT_EQ(GetF64(d.data(), 30), 1.0);
  EXPECT_EQ(GetU16(d.data(), 624), 8);
  // The offsets +2, +94 and +98 are relative to the start of each title block. Comparing 5 bytes
  // of "Helv" includes its NUL.
  for (size_t title : {1054u, 1196u, 1338u, 1622u}) {
    EXPECT_EQ(GetU16(d.data(), title + 2), 1) << title;
    EXPECT_EQ(GetU16(d.data(), title + 94), 8) << title;
    EXPECT_EQ(std::memcmp(&d[title + 98], "Helv", 5), 0) << title;
  }
  EXPECT_EQ(GetU16(d.data(), 1054), 0);
  EXPECT_EQ(GetU16(d.data(), 1338), 1);
  EXPECT_EQ(GetU16(d.data(), 1622), 1);
  EXPECT_EQ(GetU16(d.data(), 1062), 55);
  EXPECT_EQ(GetU16(d.data(), 1064), 12);
  EXPECT_EQ(GetU16(d.data(), 1206), 10);
  EXPECT_EQ(GetU16(d.data(), 1952), 1);
  EXPECT_EQ(GetU16(d.data(), 1954), 1);
  EXPECT_EQ(GetU16(d.data(), 1994), 0);
  EXPECT_EQ(GetU16(d.data(), 1996), 1);
  EXPECT_EQ(GetU16(d.data(), 2008), 8);
  EXPECT_EQ(d[2192], 2);
  EXPECT_EQ(GetU16(d.data(), 2402), 0);
  EXPECT_EQ(GetU16(d.data(), 2404), 8);
  const uint32_t fills[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(GetU16(d.data(), 2522 + 20 * i), 1) << i;
    EXPECT_EQ(GetU32(d.data(), 2524 + 20 * i), fills[i % 4]) << i;
  }
}

TEST(MergeDefaultSettings, KeepsThreeWordsAndShiftsTheDefaultsAfterThem) {
  ByteVector defaults(kStoredSettingsSize);
  for (size_t j = 0; j < kStoredSettingsWords; ++j) {
    // Default word j holds j + 1, and these values do not overlap the bits of 0x5000. A merged
    // word thus shows which default went into it: word 2198 becomes 0x5000 XOR 2198, from default
    // word 2197.
    PutU16(defaults.data(), 2 * j, static_cast<uint32_t>(j + 1));
  }
  ByteVector decoded(kStoredSettingsSize);
  for (size_t j = 0; j < kStoredSettingsWords; ++j) {
    PutU16(decoded.data(), 2 * j, 0x5000);
  }
  MergeDefaultSettings(decoded.data(), defaults.data());
  const auto word = [&decoded](size_t j) { return GetU16(decoded.data(), 2 * j); };
  const auto mixed = [](size_t defaultWord) { return 0x5000 ^ (defaultWord + 1); };
  EXPECT_EQ(word(0), mixed(0));
  EXPECT_EQ(word(2196), mixed(2196));
  // Words 2197, 2205 and 2227 are left as decoded and use up no default word. The defaults behind
  // them lag by one, two and then three words, so word 2228 takes default 2225.
  EXPECT_EQ(word(2197), 0x5000);
  EXPECT_EQ(word(2198), mixed(2197));
  EXPECT_EQ(word(2204), mixed(2203));
  EXPECT_EQ(word(2205), 0x5000);
  EXPECT_EQ(word(2206), mixed(2204));
  EXPECT_EQ(word(2227), 0x5000);
  EXPECT_EQ(word(2228), mixed(2225));
  EXPECT_EQ(word(2348), mixed(2345));
}

TEST(MergeDefaultSettings, UndoesTheBuilderDifference) {
  // The fixed seed gives the same bytes on each run. XOR undoes itself, so merging the difference
  // must return the stored bytes, provided both sides skip the same three words.
  std::mt19937 random(3);
  ByteVector stored(kStoredSettingsSize);
  for (uint8_t &byte : stored) {
    byte = static_cast<uint8_t>(random() & 0xFFu);
  }
  ByteVector merged = qpwb::DiffFromDefaults(stored);
  MergeDefaultSettings(merged.data(), LibraryDefaults().data());
  EXPECT_EQ(merged, stored);
}

TEST(DecodeSettings, AnEmptyStreamGivesTheDefaults) {
  const Decoded d = DecodeRecords(SettingsRecord(qpwb::PackCodes({256, 257}, {9, 9})));
  auto expected = Zeroed();
  ConvertSettings(expected.get(), LibraryDefaults().data());
  EXPECT_EQ(std::memcmp(d.converted.get(), expected.get(), sizeof(ConvertedSettings)), 0);
  EXPECT_EQ(d.converted->graphType, 1u);
  EXPECT_EQ(d.converted->pieLabelMode, 2);
  // Two codes of 9 bits fill 18 bits and take 3 bytes, after a header of 4.
  EXPECT_EQ(d.endPos, 4u + 3u);
}

TEST(DecodeSettings, HandAssembledStream) {
  // reset, 0, 0, 7, end: the decoded record starts 00 00 07 00, so the stored
  // graph type is 7 XOR the default 1.
  const ByteVector body = {0x80, 0x00, 0x00, 0x00, 0x78, 0x08};
  EXPECT_EQ(body, qpwb::PackCodes({256, 0, 0, 7, 257}, {9, 9, 9, 9, 9}));
  const Decoded d = DecodeRecords(SettingsRecord(body));
  EXPECT_EQ(d.converted->graphType, 6u);
  // Fields the stream did not reach keep their default.
  EXPECT_EQ(double{d.converted->scaleStep}, 1.0);
}

TEST(DecodeSettings, StatedSettingsComeBack) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = 0x0185;
  s.manualScale = 7;
  s.autoScale = 0;
  s.scaleMax = 500;
  s.scaleMin = -20;
  s.scaleStep = 25;
  s.mainTitle.text = "Sales";
  s.yTitle.box = qpwb::PlacedBox{1, 0, 10, 20, 30, 40};
  s.legend = qpwb::PlacedBox{3, 0, -5, 6, 700, 800};
  s.legendPlacement = 0xFF;
  s.series[3] = qpwb::SeriesSettings{0x0105, 0x123456, 0x1234, 0xABCDEF, 9};
  const Decoded d = DecodeRecords(SettingsRecord(qpwb::SettingsDataBody(s)));
  const ConvertedSettings &c = *d.converted;
  EXPECT_EQ(c.graphType, 0x0185u);
  // Flags are normalised, so 7 and the legend placement 0xFF both become 1. The line style is cut
  // to its low byte here, while graph type and fill pattern keep all their bits until the settings
  // are applied.
  EXPECT_EQ(c.scaleFlags, 1);
  EXPECT_EQ(c.autoScaleFlags, 0);
  EXPECT_EQ(double{c.scaleMaximum}, 500.0);
  EXPECT_EQ(double{c.scaleMinimum}, -20.0);
  EXPECT_EQ(double{c.scaleStep}, 25.0);
  EXPECT_STREQ(c.titles[kMainTitle].text, "Sales");
  EXPECT_EQ(c.titles[kMainTitle].flags, kFlagAutoPosition);
  EXPECT_EQ(c.titles[kYTitle].flags, kFlagPositionGiven);
  EXPECT_EQ(c.titles[kYTitle].rect.bottom, 40);
  EXPECT_EQ(c.legendFlags, kFlagPositionGiven);
  EXPECT_EQ(c.legendRect.left, -5);
  EXPECT_EQ(c.legendPlacement, 1);
  EXPECT_EQ(c.series[3].fillPattern, 0x0105);
  EXPECT_EQ(uint32_t{c.series[3].fillColour}, 0x123456u);
  EXPECT_EQ(c.series[3].lineStyle, 0x34);
  EXPECT_EQ(uint32_t{c.series[3].edgeColour}, 0xABCDEFu);
  EXPECT_EQ(c.series[3].markerStyle, 9);
  // Series 4 was not stated and still has the default colour, the first of the four that repeat.
  EXPECT_EQ(uint32_t{c.series[4].fillColour}, 0x0000FFu);
}

TEST(DecodeSettings, TitleTextsAreCutAt39Characters) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  // 42 text bytes without a NUL, over the end of the 39-byte field.
  for (size_t w = 0; w < 21; ++w) {
    // Each entry is a word index and a value. The low byte comes first, so 0x4241 is stored as
    // "AB", and 21 of them write 42 bytes from offset 1070 on.
    s.words.push_back({(1054 + 16) / 2 + w, 0x4241});
  }
  const Decoded d = DecodeRecords(SettingsRecord(qpwb::SettingsDataBody(s)));
  EXPECT_EQ(std::string(d.converted->titles[kMainTitle].text),
            "ABABABABABABABABABABABABABABABABABABABA");
}

TEST(DecodeSettings, OtherRecordsAreConsumedAndDecodeNothing) {
  struct Case {
    const char *what;
    ByteVector bytes;
    uint32_t endPos;
  };
  const ByteVector stream = qpwb::PackCodes({256, 257}, {9, 9});
  // The first case has a valid stream, so only its type keeps it from being decoded. In an empty
  // file the header reads as 0xFF bytes, which state a length of 65535, and the position moves on
  // by that much.
  const Case cases[] = {
      {"another type", qpwb::NotebookBuilder().Record(731, stream).Bytes(), 4 + 3},
      {"record 833", qpwb::NotebookBuilder().Record833(3).Bytes(), 4 + 75},
      {"end of the file", {}, 4 + 65535},
  };
  for (const Case &c : cases) {
    const Decoded d = DecodeRecords(c.bytes);
    EXPECT_TRUE(IsZero(*d.converted)) << c.what;
    EXPECT_EQ(d.endPos, c.endPos) << c.what;
  }
}

TEST(ReadSettingsRecord, KeepsTheFirst2050BodyBytes) {
  ByteVector body(3000);
  for (size_t i = 0; i < body.size(); ++i) {
    body[i] = static_cast<uint8_t>(i * 7);
  }
  // The record that follows would be missed if the reader stopped after the kept bytes; it must go
  // on to 4 + 3000.
  MemoryNotebook file(qpwb::NotebookBuilder().Record(730, body).Record(1).Bytes());
  uint16_t length = 0;
  const uint8_t *kept = nullptr;
  EXPECT_EQ(ReadSettingsRecord(&length, &kept, file.st()), 0);
  EXPECT_EQ(length, kSettingsInBufSize);
  // The caller gets a pointer into the state's own buffer, not a copy, so it is valid only as long
  // as the state.
  EXPECT_EQ(kept, file.st()->settingsInBuf);
  EXPECT_EQ(ByteVector(kept, kept + length), ByteVector(body.begin(), body.begin() + 2050));
  EXPECT_EQ(file.Tell(), 3004u);
}

TEST(ReadSettingsRecord, ABodyCutByTheEndOfTheFileReadsAs0xFF) {
  ByteVector bytes = qpwb::NotebookBuilder().RecordWithLength(730, 2000, {1, 2, 3}).Bytes();
  MemoryNotebook file(bytes);
  uint16_t length = 0;
  const uint8_t *kept = nullptr;
  EXPECT_EQ(ReadSettingsRecord(&length, &kept, file.st()), 0);
  // The length is the stated 2000 and not the 3 bytes present, so it does not show that the body
  // was cut.
  ASSERT_EQ(length, 2000);
  EXPECT_EQ(ByteVector(kept, kept + 4), (ByteVector{1, 2, 3, 0xFF}));
  EXPECT_EQ(kept[1999], 0xFF);
  EXPECT_EQ(file.Tell(), 4u + 2000u);
  // The bytes past the end are not asked of the host one by one.
  EXPECT_LE(file.memory().readCalls, 3u);
}

}  // namespace
}  // namespace qpw
