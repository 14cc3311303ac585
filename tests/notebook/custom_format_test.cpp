// The analysis of custom number formats.
#include "notebook/custom_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/file/memory_file.h"
#include "input/local_file.h"

namespace {

struct Analysed {
  uint16_t result;
  qpw::CustomFormat format;
  uint16_t count;
  uint32_t endPos;  // reader position after the analysis
};

// Runs the analysis over `body` (the bytes of a custom-format record's body
// and whatever follows it in the file).
Analysed Analyse(const std::vector<uint8_t> &body, uint16_t countBefore = 0) {
  qpwhost::MemoryFile host = qpwhost::MakeMemoryFile(body.data(), body.size());
  auto st = std::make_unique<FilterState>();
  st->file = qpw::LocalFileOpen(&host.host);
  qpw::FillPosCodes(st.get());
  st->customFormatCount = countBefore;
  Analysed out{};
  out.result = qpw::AnalyseCustomFormat(st.get());
  out.count = st->customFormatCount;
  out.format =
      countBefore < qpw::kMaxCustomFormats ? st->customFormats[countBefore] : qpw::CustomFormat{};
  out.endPos = qpw::LocalTell(st->file);
  qpw::LocalFileClose(st->file);
  return out;
}

std::vector<uint8_t> Body(uint16_t id, const std::string &text, bool withNul = true) {
  std::string body;
  body += static_cast<char>(id & 0xFF);
  body += static_cast<char>(id >> 8);
  body += text;
  if (withNul) {
    body += '\0';
  }
  return std::vector<uint8_t>(body.begin(), body.end());
}

TEST(CustomFormat, FormatTextsGiveTheirDisplayFields) {
  struct Case {
    std::string text;
    uint16_t displayType;
    uint32_t flags;
    uint16_t precision;
  };
  const Case cases[] = {
      {"", 0, 0, 0},
      {"N0.00", 0, 0, 2},
      {"N$#,##0.00", 1, 0x8, 2},
      {"N0.0%", 2, 0, 1},
      {"N0.00E+00", 3, 0, 2},
      {"N0.00;(0.00)", 0, 0, 2},
      {"N0.909#0", 0, 0, 3},
      {"$,%E0.00", 0, 0, 0},     // numeric markers without the numeric mode
      {"T$,%E", 5, 0, 0},        // ... and in date-or-time mode
      {"NDD0.0", 0, 0, 1},       // a day outside date-or-time mode adds nothing
      {"NYY", 0, 0x10000, 512},  // a year counts in any mode
      {"YYYY", 0, 0x8000, 512},
      {"NHH", 0, 0, 4096},  // so does an hour
      {"TMM/DD/YY", 5, 0x214100, 1672},
      {"THH:MM:SS AMPM", 5, 0xC0000, 4096},
      {"THH:MM AMPM", 5, 0xA0000, 4096},
      {"TAMPM", 5, 0, 0},
      {"THH:MM", 5, 0x20000, 4096},
      {"THH:MM:SS.00", 5, 0x40400, 4096},
      {"TMi", 5, 0x20000, 0},
      {"TSS", 5, 0, 0},  // seconds need an hour
      {"TDD-Mon-YY", 5, 0x212800, 1616},
      {"TDD-MON-YY", 5, 0x214100, 1616},
      {"TMonth D, YYYY", 5, 0x209800, 1672},
      {"TMo", 5, 0x4100, 8},
      {"TWD", 5, 0x800800, 1},
      {"TWEEKDAY, MMMM D", 5, 0x604900, 297},
      {"TWx", 5, 0, 0},
      {"T'DMY' HH", 5, 0, 4096},
      {"T\"DD", 5, 0, 0},
      {"TD D D D D D D", 5, 0x200000, 64 + 128 + 192 + 256 + 320 + 320 + 320},
  };
  for (const Case &c : cases) {
    const Analysed a = Analyse(Body(0x1234, c.text));
    EXPECT_EQ(a.result, 0) << c.text;
    EXPECT_EQ(a.count, 1) << c.text;
    EXPECT_EQ(a.format.id, 0x1234) << c.text;
    EXPECT_EQ(a.format.displayType, c.displayType) << c.text;
    EXPECT_EQ(a.format.displayFlags, c.flags) << c.text;
    EXPECT_EQ(a.format.precision, c.precision) << c.text;
  }
}

TEST(CustomFormat, ReadsExactlyThroughTheNul) {
  // Texts whose analysis looks ahead over or skips characters, cut by the NUL.
  const std::string texts[] = {"",    "N0.",  "TMont", "TMon", "TMM", "TM",   "TA",
                               "TAM", "TAMP", "TWE",   "TWEE", "TW",  "T'ab", "N;xy",
                               "TDD", "THH",  "TSS",   "TYYY", "TMi", "TMo",  "N0.99"};
  for (const std::string &text : texts) {
    std::vector<uint8_t> bytes = Body(7, text);
    const uint32_t bodySize = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), {'Y', 'M', 'D', 0});
    const Analysed a = Analyse(bytes);
    EXPECT_EQ(a.endPos, bodySize) << text;
  }
}

TEST(CustomFormat, TextEndedByTheEndOfTheFile) {
  const Analysed a = Analyse(Body(3, "TDD/YY", false));
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.format.displayFlags, 0x210000u);
  EXPECT_EQ(a.format.precision, 64 + 1024);
  const Analysed quoted = Analyse(Body(3, "T\"abc", false));
  EXPECT_EQ(quoted.count, 1);
  const Analysed rest = Analyse(Body(3, "N0;abc", false));
  EXPECT_EQ(rest.count, 1);
}

TEST(CustomFormat, FullTableReadsNothing) {
  const Analysed a = Analyse(Body(1, "N0.00"), qpw::kMaxCustomFormats);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.count, qpw::kMaxCustomFormats);
  EXPECT_EQ(a.endPos, 0u);
}

}  // namespace
