// The workbook's native charts, read back with openpyxl and the package's
// chart parts (tests/host/write/check_charts.py) chart for chart against the
// graph descriptions of --format json of the same notebook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

#ifdef QPW_HAVE_XLSX

// The checker's verdict, or "" when Python or openpyxl is not there (CI has
// them: there it fails instead).
std::string CheckCharts(const std::string &json, const std::string &xlsx, const std::string &mode) {
  ProgramRun probe = RunProgram({"/usr/bin/python3", "-c", "import openpyxl"});
  if (probe.exitCode != 0) {
    EXPECT_EQ(std::getenv("CI"), nullptr) << "python3-openpyxl is needed: " << probe.err;
    return {};
  }
  ProgramRun run = RunProgram({"/usr/bin/python3", QPW_CHECK_CHARTS, json, xlsx, mode});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return run.out;
}

// The notebook's JSON and its workbook with `mode`, checked; the workbook's
// notices in *err.
std::string Verdict(const std::string &notebook, const std::string &mode, std::string *err) {
  const std::string dir = MakeTempDir();
  ProgramRun json = RunQpwview({"--format", "json", notebook});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  WriteFileBytes(dir + "/n.json", {json.out.begin(), json.out.end()});
  ProgramRun run = RunQpwview({"--xlsx", dir + "/n.xlsx", "--xlsx-graphs", mode, notebook});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  *err = run.err;
  return CheckCharts(dir + "/n.json", dir + "/n.xlsx", mode);
}

TEST(XlsxCharts, TheSampleInEachMode) {
  struct Case {
    const char *mode;
    const char *verdict;
  };
  const Case cases[] = {{"both", "ok: 5 graphs, 5 charts\n"},
                        {"chart", "ok: 5 graphs, 5 charts\n"},
                        {"picture", "ok: 5 graphs, 0 charts\n"}};
  for (const Case &c : cases) {
    std::string err;
    const std::string verdict = Verdict(QPW_SAMPLE_PATH, c.mode, &err);
    if (verdict.empty()) {
      GTEST_SKIP() << "no /usr/bin/python3 with openpyxl";
    }
    EXPECT_EQ(verdict, c.verdict) << c.mode;
  }
}

// A graph of every type code, and past them: each series a column with its
// legend text, the categories labels beside them; one graph with a manual
// scale, one with its legend to the right, one with a series on a sheet the
// notebook lacks, one with a block of two columns as its series.
qpwb::ByteVector EveryTypeNotebook() {
  qpwb::NotebookBuilder nb;
  nb.Header();
  qpwb::Sheet data{0, "Data & more", {}};
  const char *quarters[] = {"Q1", "Q2", "Q3", "Q4"};
  for (uint16_t r = 1; r <= 4; ++r) {
    data.cells.push_back(qpwb::Label(0, r, quarters[r - 1]));
    data.cells.push_back(qpwb::Int(1, r, static_cast<int16_t>(10 * r)));
    data.cells.push_back(qpwb::Int(2, r, static_cast<int16_t>(5 + r)));
  }
  // The graph definitions come before the sheets.
  for (uint16_t type = 0; type <= 45; ++type) {
    qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
    s.graphType = type;
    s.mainTitle.text = "Type " + std::to_string(type);
    s.subTitle.text = type % 2 == 0 ? "even" : "";
    s.xTitle.text = "Quarter";
    s.yTitle.text = "Value";
    s.series[0].fillColour = 0x0000FF;  // red in the low byte
    s.series[1].fillColour = 0x00A000;
    s.series[1].fillPattern = 2;  // hatched
    s.series[2].fillColour = 0xC08000;
    s.series[3].fillColour = 0x202020;
    if (type == 7) {
      s.autoScale = 0;
      s.scaleMax = 50;
      s.scaleMin = 0;
      s.scaleStep = 10;
    }
    if (type == 8) {
      s.legendPlacement = 1;
    }
    qpwb::Graph g;
    g.name = "Type " + std::to_string(type);
    g.categories = qpwb::Range{0, 1, 0, 4};
    if (type == 21) {
      g.series = {{qpwb::Range{1, 1, 2, 4}, "Both"}};
    } else {
      g.series = {{qpwb::Range{1, 1, 1, 4}, "North"}, {qpwb::Range{2, 1, 2, 4}, "South"}};
    }
    if (type == 9) {
      g.series.push_back({qpwb::Range{1, 1, 1, 4, 5, 5}, "Elsewhere"});
    }
    g.settings = qpwb::SettingsDataBody(s);
    nb.AddGraph(g);
  }
  nb.AddSheet(data).Trailer().Eof();
  return nb.Bytes();
}

TEST(XlsxCharts, EveryTypeCode) {
  const std::string dir = MakeTempDir();
  const std::string notebook = dir + "/types.qpw";
  WriteFileBytes(notebook, EveryTypeNotebook());
  ProgramRun json = RunQpwview({"--format", "json", notebook});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The description as the settings give it.
  for (const char *part :
       {R"("name": "Type 7",
      "graphType": 7,
      "family": "bar",
      "threeD": false,
      "title": "Type 7",
      "subtitle": "",
      "xTitle": "Quarter",
      "yTitle": "Value",
      "legend": "below",
      "valueAxis": {"scale": "manual", "min": 0, "max": 50, "step": 10},
      "categories": ["Q1", "Q2", "Q3", "Q4"],
      "series": [
        {"name": "North", "sheetIndex": 0, "sheet": "Data & more", "range": "B2:B5", "colour": "#ff0000", "hatch": null},
        {"name": "South", "sheetIndex": 0, "sheet": "Data & more", "range": "C2:C5", "colour": "#00a000", "hatch": 2}
      ])",
        R"("name": "Type 22",
      "graphType": 22,
      "family": "several pies",
      "threeD": true,)",
        R"("legend": "right")",
        R"({"name": "Elsewhere", "sheetIndex": 5, "sheet": null, "range": "B2:B5")",
        R"("sliceColours": ["#ff0000", "#00a000", "#0080c0", "#202020"],
      "pieLabels": "percentages")"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part;
  }
  std::string err;
  const std::string verdict = Verdict(notebook, "both", &err);
  const std::string name = "qpwview: " + notebook + ": ";
  EXPECT_EQ(err, name +
                     "13 graphs have no chart of their own kind in the workbook (3-D, several "
                     "pies) and the nearest chart; 1 series is left out of the charts: their "
                     "sheet is not in the workbook\n" +
                     name +
                     "2 graphs are of a type that is not drawn; their pictures say so, no chart\n");
  if (verdict.empty()) {
    GTEST_SKIP() << "no /usr/bin/python3 with openpyxl";
  }
  EXPECT_EQ(verdict, "ok: 46 graphs, 44 charts\n");
}

#endif  // QPW_HAVE_XLSX

// A type the library does not draw: its picture says so, and a line says it.
TEST(GraphPictures, ATypeThatIsNotDrawnSaysSo) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = 10;
  qpwb::Graph g;
  g.name = "Ten";
  g.series = {{qpwb::Range{1, 1, 1, 2}, ""}};
  g.settings = qpwb::SettingsDataBody(s);
  qpwb::NotebookBuilder nb;
  nb.Header().AddGraph(g).AddSheet({0, "Data", {qpwb::Int(1, 1, 3)}}).Trailer().Eof();
  const std::string dir = MakeTempDir();
  const std::string notebook = dir + "/ten.qpw";
  WriteFileBytes(notebook, nb.Bytes());
  ProgramRun run = RunQpwview({"--svg", dir + "/svg", notebook});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "qpwview: " + notebook +
                         ": 1 graph is of a type that is not drawn; its picture says so\n");
  // The pictures of a notebook go in a folder named after it.
  const std::string svg = ReadFileText(dir + "/svg/ten/graph-01.svg");
  EXPECT_NE(svg.find(">Graph type 10 is not drawn</text>"), std::string::npos) << svg;
}

}  // namespace
}  // namespace qpwhost
