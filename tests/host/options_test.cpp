/*
 * Checks how a command line becomes an Options record, or else one message saying what is wrong
 * with it. The tests pass their words through a small wrapper into ParseOptions, while column
 * names go straight to ParseColumn. Good command lines are judged by the fields they set, several
 * of them parsed into one reused record to show that no earlier value lingers. Bad ones are judged
 * by the exact message, so rewording an error means changing the table here too.
 */
#include "host/cli/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace qpwhost {
namespace {

// The words are the arguments alone, with no program name in front, so an empty list stands for a
// bare call.
bool Parse(std::vector<const char *> args, Options *o, std::string *error) {
  return ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(Options, Columns) {
  // Letters count in base 26 with A as 1, less one at the end: IV is 9 * 26 + 22 - 1 = 255. Digits
  // are the zero-based column itself, up to 65535. Mixed, empty or too long texts give no column.
  struct Case {
    const char *text;
    std::optional<uint32_t> column;
  } const kCases[] = {{"A", 0},
                      {"z", 25},
                      {"AA", 26},
                      {"IV", 255},
                      {"0", 0},
                      {"1000", 1000},
                      {"65535", 65535},
                      {"65536", std::nullopt},
                      {"", std::nullopt},
                      {"A1", std::nullopt},
                      {"ZZZZZ", std::nullopt}};
  for (const Case &c : kCases) {
    EXPECT_EQ(ParseColumn(c.text), c.column) << c.text;
  }
}

TEST(Options, EveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--format=csv", "--output", "out", "--html", "p.html", "--columns", "B:D",
                     "--id", "1411", "--library", "lib.so", "--sheet", "2", "nb.qpw"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.form, "csv");
  EXPECT_EQ(o.outputDir, "out");
  EXPECT_EQ(o.htmlFile, "p.html");
  // B:D becomes the zero-based pair 1 and 3, both ends included.
  EXPECT_EQ(o.firstColumn, 1u);
  EXPECT_EQ(o.lastColumn, 3u);
  EXPECT_EQ(o.fileId, 1411);
  EXPECT_EQ(o.library, "lib.so");
  EXPECT_EQ(o.sheets, std::vector<std::string>{"2"});
  EXPECT_EQ(o.notebooks, std::vector<std::string>{"nb.qpw"});
  // The same record is parsed into again: nb.qpw and sheet 2 must be gone afterwards. Options and
  // notebooks may be mixed, and after -- a name that begins with dashes is a notebook.
  ASSERT_TRUE(Parse({"a.qpw", "--sheet", "Dates", "-", "--sheet=3", "--graph", "Sales", "-q",
                     "--encoding", "CP437", "--values=raw", "--", "--odd.qpw"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.notebooks, (std::vector<std::string>{"a.qpw", "-", "--odd.qpw"}));
  EXPECT_EQ(o.sheets, (std::vector<std::string>{"Dates", "3"}));
  EXPECT_EQ(o.graphs, std::vector<std::string>{"Sales"});
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.encoding, "CP437");
  EXPECT_EQ(o.values, ValueForm::kRaw);
  ASSERT_TRUE(Parse({"--pause", "3", "nb.qpw"}, &o, &error));
  EXPECT_EQ(o.pause, 3u);
  // csv from the first parse has given way to the default form.
  EXPECT_EQ(o.form, "text");
  ASSERT_TRUE(Parse({"--trace", "nb.qpw"}, &o, &error));
  EXPECT_TRUE(o.trace);
  ASSERT_TRUE(Parse({"--help"}, &o, &error));
  EXPECT_TRUE(o.help);
}

TEST(Options, UsageErrorsNameTheCause) {
  struct Case {
    std::vector<const char *> args;
    const char *error;
  } const kCases[] = {
      {{}, "no notebook given"},
      {{"--format", "pdf", "nb"}, "--format takes text, csv, json, cells or html, not 'pdf'"},
      {{"nb", "--columns"}, "--columns needs a value"},
      {{"--pause", "x", "nb"}, "--pause takes a count of 1 or more, not 'x'"},
      {{"--svgs", "d", "nb"}, "unknown option --svgs"},
      {{"--svg", "d", "--trace", "nb"},
       "--svg DIR draws the graphs of a reading; leave out --trace, --check-resume and "
       "--list"},
      {{"--output", "d", "--format", "json", "nb"}, "--output DIR goes with --format csv"},
      {{"--trace", "--html", "p.html", "nb"},
       "--sheet, --graph and --html go with the document forms, not with --trace, "
       "--check-resume or --list"},
      {{"--columns", "C:A", "nb"}, "--columns: the range ends before it starts"},
      {{"--columns", "A:IW", "nb"}, "--columns: a sheet's columns end at IV (255)"},
      {{"--values", "exact", "nb"}, "--values takes shown or raw, not 'exact'"},
      {{"--graph=", "nb"}, "--graph takes a graph name or number"},
      {{"-q", "--verbose", "nb"}, "give --quiet or --verbose, not both"},
      {{"-x", "nb"}, "unknown option -x"},
      {{"--html", "p.html", "a", "b"}, "--html FILE takes one notebook"},
      {{"-", "-"}, "standard input (-) can be read once"},
  };
  // A fresh record for each case keeps one failure from colouring the next.
  for (const Case &c : kCases) {
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &o, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace qpwhost
