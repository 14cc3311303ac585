// qpwview's pictures: --svg DIR writes one file per graph section, the HTML
// page carries the same pictures inline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_qpwview.h"

namespace qpwhost {
namespace {

// The sample's path is a macro that has to be defined when the test is compiled.
const std::string kSample = QPW_SAMPLE_PATH;
// In the order of the graph files: the first title belongs to graph-01.svg.
const char *const kTitles[] = {"Sales by region", "Total sales", "Sales trend", "Sales volume",
                               "North by quarter"};

// The search resumes one character after each hit, so overlapping occurrences count too.
size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(SvgQpwview, WritesEveryGraphIntoANewDirectory) {
  const std::string dir = MakeTempDir() + "/pictures";
  ProgramRun run = RunQpwview({"--svg", dir, kSample});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (size_t i = 0; i < 5; ++i) {
    // The files are in a folder named after the notebook, and their numbers run one ahead of i.
    // The fixed 0 suits numbers up to 9.
    const std::string svg = ReadFileText(dir + "/sample/graph-0" + std::to_string(i + 1) + ".svg");
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << i;
    EXPECT_NE(svg.find(std::string("<title>") + kTitles[i] + "</title>"), std::string::npos) << i;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n") << i;
  }
  // An empty read here stands for there being no sixth picture.
  EXPECT_EQ(ReadFileText(dir + "/sample/graph-06.svg"), "");
  // The same pictures again, byte for byte.
  const std::string again = MakeTempDir();
  // The option is given in its other spelling, with an equals sign, and with another output
  // format; neither may alter the pictures.
  ASSERT_EQ(RunQpwview({"--svg=" + again, "--format", "json", kSample}).exitCode, 0);
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "/sample/graph-0" + std::to_string(i) + ".svg";
    EXPECT_EQ(ReadFileText(again + name), ReadFileText(dir + name)) << name;
  }
}

// A plain file takes the place of the target directory, so the folder for the notebook cannot be
// created beneath it. The run must end with code 2 and a single line of error that names the
// folder it tried to make.
TEST(SvgQpwview, ADirectoryThatCannotBeMadeIsAFileError) {
  const std::string base = MakeTempDir();
  WriteFileBytes(base + "/plain", {'x'});
  const std::string dir = base + "/plain";
  ProgramRun run = RunQpwview({"--svg", dir, kSample});
  EXPECT_EQ(run.exitCode, 2) << dir;
  EXPECT_EQ(run.err.rfind("qpwview: " + dir + "/sample: ", 0), 0u) << run.err;
  EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
  // Missing folders above the notebook's are made.
  EXPECT_EQ(RunQpwview({"--svg", base + "/missing/deeper", kSample}).exitCode, 0);
  EXPECT_NE(ReadFileText(base + "/missing/deeper/sample/graph-01.svg"), "");
}

TEST(SvgQpwview, HtmlCarriesThePicturesInline) {
  ProgramRun run = RunQpwview({"--format", "html", kSample});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.out, "<svg xmlns=\"http://www.w3.org/2000/svg\""), 5u);
  // An XML declaration may stand only at the start of a document, so inline pictures must come
  // without it.
  EXPECT_EQ(Count(run.out, "<?xml"), 0u);
  // Pattern ids differ between the pictures of one page.
  EXPECT_NE(run.out.find("<pattern id=\"s5-hatch1-"), std::string::npos);
  // The last table comes before the first picture. With no table at all, rfind would return npos,
  // the largest value, and the check would fail.
  EXPECT_LT(run.out.rfind("<table>"), run.out.find("<svg"));
}

}  // namespace
}  // namespace qpwhost
