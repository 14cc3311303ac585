/*
 * Runs ParseOptions on argument lists and checks either the Options it fills in or the exact error
 * text. Parse turns a list into a count and an array, and Outputs reduces the forms written
 * besides stdout to short strings that compare easily. Accepted options are tested in one run of
 * calls on the same Options, refused ones in a table with a fresh Options for each case. Cases for
 * PNG and XLSX depend on what the build has, and builds without them expect an error that says so.
 */
#include "host/cli/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace qpwhost {
namespace {

// The list holds no program name: its first element is already an argument.
bool Parse(std::vector<const char *> args, Options *o, std::string *error) {
  return ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

// The forms written besides stdout, as "name=path" in the options' order.
std::vector<std::string> Outputs(const Options &o) {
  std::vector<std::string> outputs;
  // Keeps the order ParseOptions left them in, which the tests below rely on.
  for (const FormOutput &out : o.outputs) {
    outputs.push_back(std::string(out.form->name) + "=" + out.path);
  }
  return outputs;
}

// Letters count in base 26 from A = 1, less one at the end: IV is 9 * 26 + 22 - 1 = 255. Digits
// are the zero-based column itself, up to 65535. ZZZZZ comes to more than twelve million, which is
// out of range and must not wrap around to a small column.
TEST(Options, Columns) {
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

// One Options serves all the calls, so each parse has to start from the defaults: the second
// call's sheets must not still contain "2" from the first, and the format has to return to text.
TEST(Options, EveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--format=csv", "--output", "out", "--html", "p.html", "--columns", "B:D",
                     "--id", "1411", "--library", "lib.so", "--sheet", "2", "nb.qpw"},
                    &o, &error))
      << error;
  EXPECT_STREQ(o.form->name, "csv");
  EXPECT_EQ(o.outputDir, "out");
  EXPECT_EQ(Outputs(o), std::vector<std::string>{"html=p.html"});
  // B:D is stored zero-based with both ends included, so 1 to 3.
  EXPECT_EQ(o.firstColumn, 1u);
  EXPECT_EQ(o.lastColumn, 3u);
  EXPECT_EQ(o.fileId, 1411);
  EXPECT_EQ(o.library, "lib.so");
  EXPECT_EQ(o.sheets, std::vector<std::string>{"2"});
  EXPECT_EQ(o.notebooks, std::vector<std::string>{"nb.qpw"});
  // Options and notebooks may be mixed. A lone "-" is a notebook, standard input, and after "--"
  // even a name with leading dashes is one.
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
#if defined(QPW_HAVE_PNG) && defined(QPW_HAVE_XLSX)
  ASSERT_TRUE(Parse(
      {"--xlsx", "b.xlsx", "--png", "pics", "--png-scale", "1.5", "--format", "json", "nb.qpw"}, &o,
      &error))
      << error;
  // The outputs follow the program's own order of forms, not the command line, where --xlsx came
  // first.
  EXPECT_EQ(Outputs(o), (std::vector<std::string>{"png=pics", "xlsx=b.xlsx"}));
  // 1.5 has an exact binary value, so comparing for equality is sound.
  EXPECT_EQ(o.pngScale, 1.5);
#endif
  ASSERT_TRUE(Parse({"--pause", "3", "nb.qpw"}, &o, &error));
  EXPECT_EQ(o.pause, 3u);
  EXPECT_STREQ(o.form->name, "text");
  ASSERT_TRUE(Parse({"--html", "a.html", "--svg", "d", "--html=b.html", "nb.qpw"}, &o, &error));
  // A form given twice keeps its last path, b.html, and appears once.
  EXPECT_EQ(Outputs(o), (std::vector<std::string>{"html=b.html", "svg=d"}));
  ASSERT_TRUE(Parse({"--trace", "nb.qpw"}, &o, &error));
  EXPECT_TRUE(o.trace);
  // Help needs no notebook, though an empty list is refused for lacking one.
  ASSERT_TRUE(Parse({"--help"}, &o, &error));
  EXPECT_TRUE(o.help);
}

// Each case is one mistake with the message it must give. IW is column 256, one past the last a
// sheet has, so --columns refuses it although ParseColumn would accept that number. An empty value
// is refused in both spellings, as a separate argument and after "=".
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
     "--svg DIR writes what a reading shows; leave out --trace, --check-resume and --list"},
    {{"--svg", "", "nb"}, "--svg takes a folder name"},
    {{"--output", "d", "--format", "json", "nb"}, "--output DIR goes with --format csv"},
    {{"--trace", "--html", "p.html", "nb"},
     "--html FILE writes what a reading shows; leave out --trace, --check-resume and --list"},
    {{"--list", "--sheet", "1", "nb"},
     "--sheet and --graph go with the document forms, not with --trace, --check-resume or "
     "--list"},
    {{"--format", "svg", "nb"}, "--format takes text, csv, json, cells or html, not 'svg'"},
    {{"--columns", "C:A", "nb"}, "--columns: the range ends before it starts"},
    {{"--columns", "A:IW", "nb"}, "--columns: a sheet's columns end at IV (255)"},
    {{"--values", "exact", "nb"}, "--values takes shown or raw, not 'exact'"},
    {{"--graph=", "nb"}, "--graph takes a graph name or number"},
    {{"-q", "--verbose", "nb"}, "give --quiet or --verbose, not both"},
    {{"-x", "nb"}, "unknown option -x"},
    {{"--html", "p.html", "a", "b"},
     "--html FILE takes one notebook (a folder, existing or ending in /, takes one a notebook)"},
    {{"-", "-"}, "standard input (-) can be read once"},
#if defined(QPW_HAVE_PNG) && defined(QPW_HAVE_XLSX)
    {{"--png", "d", "--png-scale", "0.2", "nb"},
     "--png-scale takes a number from 0.25 to 8, not '0.2'"},
    {{"--png", "d", "--png-scale", "9", "nb"},
     "--png-scale takes a number from 0.25 to 8, not '9'"},
    {{"--png", "d", "--png-scale=-1", "nb"}, "--png-scale takes a number from 0.25 to 8, not '-1'"},
    {{"--png", "d", "--png-scale", "2x", "nb"},
     "--png-scale takes a number from 0.25 to 8, not '2x'"},
    {{"--png-scale", "2", "nb"}, "--png-scale goes with --png DIR or --xlsx FILE"},
    {{"--xlsx", "", "nb"}, "--xlsx takes a file name, or - for stdout"},
    {{"--xlsx", "-", "--format", "json", "nb"},
     "--xlsx - writes the workbook to stdout; leave out --format"},
    {{"--png", "d", "--trace", "nb"},
     "--png DIR writes what a reading shows; leave out --trace, --check-resume and --list"},
    {{"--xlsx", "b.xlsx", "a", "b"},
     "--xlsx FILE takes one notebook (a folder, existing or ending in /, takes one a notebook)"},
#endif
#ifndef QPW_HAVE_XLSX
    {{"--xlsx", "out.xlsx", "nb"},
     "--xlsx is not available: this qpwview was built without libxlsxwriter or librsvg "
     "(install them and build again)"},
#endif
#ifndef QPW_HAVE_PNG
    {{"--png", "d", "nb"},
     "--png is not available: this qpwview was built without librsvg and cairo (install "
     "them and build again)"},
#endif
  };
  for (const Case &c : kCases) {
    // Fresh for each case, so nothing set before one failure reaches the next.
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &o, &error));
    // The whole text is compared, so rewording a message means changing it here too.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace qpwhost
