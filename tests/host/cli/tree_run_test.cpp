// qpwview over a tree of notebooks: the output layout, the manifest, and the
// same outputs whatever the number of jobs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "host/cli/sha256.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Args = std::vector<std::string>;

std::vector<uint8_t> Notebook(const std::string &label) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0, "First", {qpwb::Label(0, 0, label), qpwb::Int(1, 1, 7)}})
      .AddSheet({1, "Second", {qpwb::Int(0, 0, 1)}})
      .Trailer()
      .Eof();
  return nb.Bytes();
}

// Repeated names in year folders and beside each other, a file that is no
// notebook, a notebook cut short, one that cannot be read and a link loop.
std::string MakeArchive() {
  const std::string top = MakeTempDir() + "/archive";
  for (const char *dir : {"", "/1990", "/1991", "/1991/deep"}) {
    mkdir((top + dir).c_str(), 0777);
  }
  WriteFileBytes(top + "/1990/sales.wb2", Notebook("1990"));
  WriteFileBytes(top + "/1991/sales.wb2", Notebook("1991"));
  WriteFileBytes(top + "/1991/sales.wb1", Notebook("1991 wb1"));
  WriteFileBytes(top + "/1991/deep/Sales.qpw", Notebook("deep"));
  std::vector<uint8_t> cut = Notebook("cut");
  cut.resize(cut.size() - 7);
  WriteFileBytes(top + "/1991/cut.qpw", cut);
  WriteFileBytes(top + "/readme.txt", {'h', 'i', '\n'});
  WriteFileBytes(top + "/locked.qpw", {'n', 'o'});
  chmod((top + "/locked.qpw").c_str(), 0);
  EXPECT_EQ(symlink("..", (top + "/1991/deep/up").c_str()), 0);
  return top;
}

// The manifest with the output folder's name in it made "OUT".
std::string Neutral(std::string manifest, const std::string &out) {
  for (size_t at = manifest.find(out); at != std::string::npos; at = manifest.find(out, at)) {
    manifest.replace(at, out.size(), "OUT");
  }
  return manifest;
}

TEST(TreeRun, SameOutputsOnOneOrEightJobs) {
  const std::string top = MakeArchive();
  std::string manifests[2];
  for (int k = 0; k < 2; ++k) {
    const std::string out = MakeTempDir() + "/out";
    const std::string jobs = k == 0 ? "1" : "8";
    ProgramRun run = RunQpwview({"-r", "-L", "-j", jobs, "--format", "csv", "--output", out, top});
    EXPECT_EQ(run.exitCode, 6) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(top + "/1991/deep/up: a folder inside itself"), std::string::npos);
    EXPECT_NE(run.err.find(top + "/1991/cut.qpw: incomplete: "), std::string::npos);
    EXPECT_NE(run.err.find(top + "/readme.txt: not a notebook"), std::string::npos);
    // Every notebook in a folder of its own, the same names apart.
    EXPECT_EQ(ReadFileText(out + "/1990/sales/sheet-01.csv"), "1990,\r\n,7\r\n");
    EXPECT_EQ(ReadFileText(out + "/1991/sales/sheet-01.csv"), "1991 wb1,\r\n,7\r\n");
    EXPECT_EQ(ReadFileText(out + "/1991/sales-2/sheet-01.csv"), "1991,\r\n,7\r\n");
    EXPECT_EQ(ReadFileText(out + "/1991/deep/Sales/sheet-01.csv"), "deep,\r\n,7\r\n");
    // The index of each names its source and whether it was read whole.
    EXPECT_EQ(ReadFileText(out + "/1990/sales/sections.csv"),
              "type,number,name,file,source,completeness\r\nsheet,1,First,sheet-01.csv," + top +
                  "/1990/sales.wb2,complete\r\nsheet,2,Second,sheet-02.csv," + top +
                  "/1990/sales.wb2,complete\r\n");
    const std::string cutIndex = ReadFileText(out + "/1991/cut/sections.csv");
    EXPECT_EQ(cutIndex.substr(cutIndex.size() - 13), ",incomplete\r\n");
    const std::string manifest = ReadFileText(out + "/manifest.jsonl");
    // Each output's size and digest as the manifest gives them.
    const std::regex output(
        "\\{\"path\": \"([^\"]*)\", \"size\": ([0-9]+), \"sha256\": \"([0-9a-f]{64})\"\\}");
    std::set<std::string> paths;
    for (auto it = std::sregex_iterator(manifest.begin(), manifest.end(), output);
         it != std::sregex_iterator(); ++it) {
      std::string hex;
      std::string error;
      uint64_t size = 0;
      ASSERT_TRUE(Sha256OfFile((*it)[1], &hex, &size, &error)) << (*it)[1];
      EXPECT_EQ(hex, (*it)[3]);
      EXPECT_EQ(std::to_string(size), (*it)[2]);
      EXPECT_TRUE(paths.insert((*it)[1]).second) << (*it)[1];
    }
    EXPECT_EQ(paths.size(), 15u);
    manifests[k] = Neutral(manifest, out);
  }
  EXPECT_EQ(manifests[0], manifests[1]);
  // One line a file in input order; the cut one incomplete, what is no
  // notebook passed over; then the totals.
  const std::regex line(
      "\\{\"file\": \"([^\"]*)\", .*\"status\": \"([a-z]+)\", "
      "\"reason\": \"([a-z_]+)\"(, \"skipped\": true)?, \"exit\": ([0-9])");
  std::string seen;
  for (auto it = std::sregex_iterator(manifests[0].begin(), manifests[0].end(), line);
       it != std::sregex_iterator(); ++it) {
    seen += (*it)[1].str().substr(top.size()) + " " + (*it)[2].str() + " " + (*it)[5].str() +
            ((*it)[4].matched ? " skipped" : "") + "\n";
  }
  const bool root = geteuid() == 0;  // who reads a file whatever its mode
  EXPECT_EQ(seen,
            "/1990/sales.wb2 complete 0\n/1991/cut.qpw incomplete 6\n"
            "/1991/deep/Sales.qpw complete 0\n/1991/sales.wb1 complete 0\n"
            "/1991/sales.wb2 complete 0\n/locked.qpw " +
                std::string(root ? "refused" : "failed") +
                " 2 skipped\n/readme.txt refused 2 skipped\n");
  EXPECT_NE(manifests[0].find("{\"totals\": {\"files\": 7, \"complete\": 4, \"incomplete\": 1, "),
            std::string::npos);
  EXPECT_EQ(manifests[0].substr(manifests[0].size() - 14), "}, \"exit\": 6}\n");
}

TEST(TreeRun, SeveralNotebooksOnOneStream) {
  const std::string top = MakeArchive();
  for (const char *jobs : {"1", "8"}) {
    ProgramRun json = RunQpwview({"-r", "-j", jobs, "--format", "json", top + "/1991"});
    EXPECT_EQ(json.exitCode, 6);
    // JSON Lines: a document a line, each naming its file first.
    const std::regex document("\\{\"file\":\"([^\"]*)\",\"dateOrigin\":[^\n]*\\}\n");
    std::string files;
    for (auto it = std::sregex_iterator(json.out.begin(), json.out.end(), document);
         it != std::sregex_iterator(); ++it) {
      files += (*it)[1].str().substr(top.size()) + ";";
    }
    EXPECT_EQ(files, "/1991/cut.qpw;/1991/deep/Sales.qpw;/1991/sales.wb1;/1991/sales.wb2;");
    ProgramRun cells = RunQpwview({"-r", "-j", jobs, "--format", "cells", top + "/1991"});
    const std::regex cell("\\{\"file\": \"([^\"]*)\", \"sheet\": [12], [^\n]*\\}\n");
    std::string lines;
    for (auto it = std::sregex_iterator(cells.out.begin(), cells.out.end(), cell);
         it != std::sregex_iterator(); ++it) {
      lines += (*it)[0];
    }
    EXPECT_EQ(lines, cells.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 12);
  }
  // Every stream form the same on one job or eight, byte for byte.
  for (const Args &form : {Args{}, Args{"--format", "csv"}, Args{"--format", "json"},
                           Args{"--format", "cells"}, Args{"--list"}}) {
    ProgramRun runs[2];
    for (int k = 0; k < 2; ++k) {
      Args args = form;
      for (const std::string &a :
           {std::string("-r"), std::string("-j"), std::string(k == 0 ? "1" : "8"), top}) {
        args.push_back(a);
      }
      runs[k] = RunQpwview(args);
    }
    EXPECT_EQ(runs[0].exitCode, 6);
    EXPECT_NE(runs[0].out, "");
    EXPECT_EQ(runs[0].out, runs[1].out) << form.size();
    EXPECT_EQ(runs[0].err, runs[1].err) << form.size();
  }
  // A one-file form given a folder: a file a notebook, each in the manifest.
  const std::string pages = MakeTempDir() + "/pages/";
  const std::string report = MakeTempDir() + "/report.jsonl";
  ProgramRun each = RunQpwview(
      {"-r", "-q", "--html", pages, "--report", report, "--format", "json", top + "/1991"});
  EXPECT_EQ(each.exitCode, 6) << each.err;
  for (const char *page :
       {"cut/cut.html", "deep/Sales/Sales.html", "sales/sales.html", "sales-2/sales-2.html"}) {
    const std::string path = pages + page;
    EXPECT_EQ(ReadFileText(path).rfind("<!DOCTYPE html>", 0), 0u) << path;
    EXPECT_NE(ReadFileText(report).find("{\"path\": \"" + path + "\", \"size\": "),
              std::string::npos)
        << path;
  }
  // An existing folder takes a file a notebook, as one ending in / does.
  const std::string folder = MakeTempDir();
  ProgramRun two = RunQpwview({"-q", "--html", folder, "--format", "json", top + "/1990/sales.wb2",
                               top + "/1991/sales.wb2"});
  EXPECT_EQ(two.exitCode, 0) << two.err;
  for (const char *page : {"/sales/sales.html", "/sales-2/sales-2.html"}) {
    EXPECT_EQ(ReadFileText(folder + page).rfind("<!DOCTYPE html>", 0), 0u) << page;
  }
  for (const Args &args : {Args{"-r", "--html", pages + "one.html", top + "/1991"},
                           Args{"-r", "--xlsx", "-", top + "/1991"}}) {
    EXPECT_EQ(RunQpwview(args).exitCode, 1) << args[2];
  }
  ProgramRun html = RunQpwview({"-r", "--format", "html", top + "/1990", top + "/1991/deep"});
  EXPECT_EQ(html.exitCode, 1);
  EXPECT_NE(html.err.find("qpwview: --format html makes the page of one notebook"),
            std::string::npos);
}

}  // namespace
}  // namespace qpwhost
