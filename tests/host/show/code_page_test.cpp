// Notebook text through a code page: qpwview's output against what iconv(3)
// itself makes of each byte.
#include "host/show/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

// What iconv makes of one byte in `codePage`: its UTF-8, or U+FFFD when the
// code page does not define it.
std::string IconvByte(const char *codePage, unsigned char byte, int *undefined) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << codePage;
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char *inAt = in;
  char *outAt = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  size_t done = iconv(cd, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) {
    ++*undefined;
    return "\xEF\xBF\xBD";
  }
  return std::string(out, static_cast<size_t>(outAt - out));
}

TEST(CodePage, EveryHighByteAsIconvConvertsIt) {
  // Rows of 16 bytes: 0x80-0x8F, ..., 0xF0-0xFF.
  std::vector<qpwb::Cell> cells;
  for (uint16_t row = 0; row < 8; ++row) {
    std::string label;
    for (int i = 0; i < 16; ++i) {
      label += static_cast<char>(0x80 + row * 16 + i);
    }
    cells.push_back(qpwb::Label(0, row, label));
  }
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).AddSheet({0, "", cells}).Trailer().Eof();
  const std::string path = MakeTempDir() + "/high.qpw";
  WriteFileBytes(path, nb.Bytes());

  for (const char *codePage : {"WINDOWS-1252", "CP437", "CP1250"}) {
    SCOPED_TRACE(codePage);
    std::string expected;
    int undefined = 0;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      expected += IconvByte(codePage, static_cast<unsigned char>(byte), &undefined);
      expected += byte % 16 == 15 ? "\r\n" : "";
    }
    std::vector<std::string> args = {"--format", "csv", path};
    if (std::string(codePage) != kDefaultCodePage) {
      args.insert(args.begin(), {"--encoding", codePage});
    }
    ProgramRun run = RunQpwview(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, undefined == 0 ? ""
                                      : "qpwview: " + path + ": " + std::to_string(undefined) +
                                            " bytes of text not defined in " + codePage +
                                            ", shown as U+FFFD\n");
  }
}

TEST(CodePage, UndefinedAndCutSequencesAreCounted) {
  CodePageHolder cp1252;
  ASSERT_TRUE(OpenCodePage("CP1252", &cp1252.page));
  EXPECT_EQ(CodePageToUtf8("\x80 \x81\x9D x", &cp1252.page),
            "\xE2\x82\xAC \xEF\xBF\xBD\xEF\xBF\xBD x");
  EXPECT_EQ(cp1252.page.undefined, 2u);
  // A multi-byte code page: a lead byte at the end is cut short.
  CodePageHolder sjis;
  ASSERT_TRUE(OpenCodePage("SHIFT_JIS", &sjis.page));
  EXPECT_EQ(CodePageToUtf8("a\x82\xA0\x82", &sjis.page), "a\xE3\x81\x82\xEF\xBF\xBD");
  EXPECT_EQ(sjis.page.undefined, 1u);
  EXPECT_FALSE(CodePageKnown("NO-SUCH-CODE-PAGE"));
}

TEST(CodePage, ConverterOpenedAgainStartsAfresh) {
  // A code page with shift states: the text ends shifted into two-byte
  // characters, which the next opening on this thread must not inherit.
  const std::string shifted = "\x1B$B\x24\x22";
  std::string first;
  {
    CodePageHolder jis;
    ASSERT_TRUE(OpenCodePage("ISO-2022-JP", &jis.page));
    first = CodePageToUtf8(shifted, &jis.page);
    CodePageHolder second;  // open beside the first: a converter of its own
    ASSERT_TRUE(OpenCodePage("ISO-2022-JP", &second.page));
    EXPECT_NE(second.page.converter, jis.page.converter);
  }
  CodePageHolder again;
  ASSERT_TRUE(OpenCodePage("ISO-2022-JP", &again.page));
  EXPECT_EQ(again.page.undefined, 0u);
  EXPECT_EQ(CodePageToUtf8("$\"", &again.page), "$\"");
  EXPECT_EQ(CodePageToUtf8(shifted, &again.page), first);
}

}  // namespace
}  // namespace qpwhost
