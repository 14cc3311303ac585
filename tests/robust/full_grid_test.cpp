// A notebook of a few dozen bytes whose one sheet declares the whole grid
// (256 columns x 65280 rows) and holds two cells, at A1 and at the far corner:
// every form reads it to its end, and what it writes grows with the rows, not
// with the empty positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

TEST(FullGrid, EveryFormReadsToTheEnd) {
#ifdef QPW_SANITIZED
  // 16.7 million positions a form: the size is the normal build's test; the
  // sanitizers check the same paths over the smaller notebooks.
  GTEST_SKIP() << "a size test, left to the normal build";
#endif
  qpwb::Sheet sheet;
  sheet.name = "Grid";
  sheet.cells = {qpwb::Int(0, 0, 1), qpwb::Int(255, 65279, 2)};
  const std::string path = MakeTempDir() + "/grid.qpw";
  WriteFileBytes(path, qpwb::NotebookBuilder().Header().AddSheet(sheet).Trailer().Eof().Bytes());
  struct Case {
    const char *form;
    size_t maxBytes;     // the output's size at most
    const char *ending;  // the output's last bytes
  } const kCases[] = {
      {"cells", 400,
       "{\"sheet\": 1, \"name\": \"Grid\", \"address\": \"IV65280\", \"row\": 65280, \"column\": "
       "256, "
       "\"kind\": \"integer\", \"type\": \"number\", \"value\": 2, \"shown\": \"2\"}\n"},
      {"json", 1 << 20, "\"complete\": true\n}\n"},
      {"csv", 17 << 20, ",2\r\n"},
      {"html", 4 << 20, "</html>\n"},
  };
  for (const Case &c : kCases) {
    const ProgramRun run = RunQpwview({"--format", c.form, path});
    EXPECT_EQ(run.exitCode, 0) << c.form << ": " << run.err;
    EXPECT_LE(run.out.size(), c.maxBytes) << c.form;
    const std::string ending = c.ending;
    ASSERT_GE(run.out.size(), ending.size()) << c.form;
    EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << c.form;
  }
  // The text table ends with the corner's row: its number, then the value
  // right-aligned in the last column.
  const ProgramRun text = RunQpwview({path});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_LE(text.out.size(), 1u << 20);
  const size_t last = text.out.rfind('\n', text.out.size() - 2);
  EXPECT_EQ(text.out.substr(last + 1, 5), "65280");
  EXPECT_EQ(text.out.substr(text.out.size() - 2), "2\n");
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 65280 + 2);
}

}  // namespace
}  // namespace qpwhost
