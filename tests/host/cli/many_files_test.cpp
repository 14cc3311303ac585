// qpwview over several notebooks, standard input, --list, and picking
// sections with --sheet and --graph.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Args = std::vector<std::string>;

// The expected listing and titles in the Sections tests are this sample's contents; a changed
// sample changes them too.
const std::string kSample = QPW_SAMPLE_PATH;

// Two sheets, the second empty. The first has the label at A1 and 7 at B2, which as CSV is the
// label's row with an empty second field, then a row with an empty first field.
std::vector<uint8_t> SmallNotebook(const std::string &label) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0, "First", {qpwb::Label(0, 0, label), qpwb::Int(1, 1, 7)}})
      .AddSheet({1, "Second", {}})
      .Trailer()
      .Eof();
  return nb.Bytes();
}

std::string Write(const std::string &dir, const std::string &name,
                  const std::vector<uint8_t> &bytes) {
  const std::string path = dir + "/" + name;
  WriteFileBytes(path, bytes);
  return path;
}

// A missing file does not stop the run: the notebook after it is still written, and the exit code
// stays 2 although the last one succeeds. Headings name only the files that were read, and
// messages come in the order of the arguments.
TEST(ManyFiles, EachInTurnAndAMissingOneIsReported) {
  const std::string dir = MakeTempDir();
  const std::string a = Write(dir, "a.qpw", SmallNotebook("one"));
  const std::string b = Write(dir, "b.wb1", SmallNotebook("two"));
  const std::string missing = dir + "/missing.qpw";
  ProgramRun run = RunQpwview({"--format", "csv", a, missing, b});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "==> " + a + " <==\r\none,\r\n,7\r\n\r\n==> " + b + " <==\r\ntwo,\r\n,7\r\n");
  EXPECT_EQ(run.err,
            "qpwview: " + a +
                ": 2 sheets; stdout holds the first only (--output DIR writes them all, --sheet "
                "picks one)\nqpwview: " +
                missing + ": no such file\nqpwview: " + b +
                ": 2 sheets; stdout holds the first only (--output DIR writes them all, --sheet "
                "picks one)\n");
}

// Both files have the stem nb, so the second folder becomes nb-2 instead of overwriting the first.
TEST(ManyFiles, EachNotebookGetsItsOwnFolder) {
  const std::string dir = MakeTempDir();
  const std::string other = MakeTempDir();
  const std::string a = Write(dir, "nb.qpw", SmallNotebook("one"));
  const std::string b = Write(other, "nb.wb2", SmallNotebook("two"));
  // The folder does not exist yet; the program has to create it.
  const std::string out = MakeTempDir() + "/out";
  ProgramRun run = RunQpwview({"--quiet", "--format", "csv", "--output", out, a, b});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(ReadFileText(out + "/nb/sheet-01.csv"), "one,\r\n,7\r\n");
  EXPECT_EQ(ReadFileText(out + "/nb-2/sheet-01.csv"), "two,\r\n,7\r\n");
  // The source column holds the path as it was given, which tells the two notebooks apart. The
  // empty second sheet is listed and gets a file as well.
  EXPECT_EQ(ReadFileText(out + "/nb-2/sections.csv"),
            "type,number,name,file,source,completeness\r\nsheet,1,First,sheet-01.csv," + b +
                ",complete\r\nsheet,2,Second,sheet-02.csv," + b + ",complete\r\n");
}

TEST(ManyFiles, StandardInputReadsLikeAFile) {
  const std::string sample = ReadFileText(kSample);
  const std::vector<uint8_t> bytes(sample.begin(), sample.end());
  // Standard input has no file name, so equal output also means that none of these three forms
  // names its source.
  for (const Args &form : {Args{}, Args{"--format", "json"}, Args{"--format", "cells"}}) {
    Args fromFile = form;
    fromFile.push_back(kSample);
    Args fromStdin = form;
    fromStdin.push_back("-");
    ProgramRun file = RunQpwview(fromFile);
    ProgramRun piped = RunQpwviewPiped(fromStdin, bytes);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, file.out);
  }
  // Empty input is refused like an empty file, and the message calls it by the argument, "-".
  ProgramRun empty = RunQpwviewPiped({"-"}, {});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_EQ(empty.err, "qpwview: -: the file is empty\n");
}

TEST(Sections, ListedAndPicked) {
  ProgramRun list = RunQpwview({"--list", kSample});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out,
            "1  sheet  Numbers  (A1:D13, 52 cells)\n"
            "2  sheet  Dates & Times  (A1:C18, 54 cells)\n"
            "3  sheet  Sheet C  (A1:C15, 43 cells)\n"
            "4  sheet  Sales  (A1:E4, 20 cells)\n"
            "5  graph  Sales by region  (bar, 3 series: North Sales!B2:E2, South Sales!B3:E3, "
            "West Sales!B4:E4)\n"
            "6  graph  Total sales  (stacked bar, 3 series: North Sales!B2:E2, South "
            "Sales!B3:E3, West Sales!B4:E4)\n"
            "7  graph  Sales trend  (line with markers, 3 series: North Sales!B2:E2, South "
            "Sales!B3:E3, West Sales!B4:E4)\n"
            "8  graph  Sales volume  (area, 3 series: North Sales!B2:E2, South Sales!B3:E3, "
            "West Sales!B4:E4)\n"
            "9  graph  North by quarter  (pie, 1 series: Q1 2024 Sales!B2:E2)\n");
  // Names match without regard to case: "sales" finds Sales. Sheet 3 is given after it, yet the
  // sections come out in the notebook's order, not in that of the options.
  ProgramRun picked =
      RunQpwview({"--sheet", "sales", "--sheet", "3", "--graph", "Total sales", kSample});
  EXPECT_EQ(picked.exitCode, 0);
  // Only the title lines are collected, so the test does not depend on how the cells are laid out.
  std::regex titles("== ([^=]*) ==\n");
  std::string seen;
  for (auto it = std::sregex_iterator(picked.out.begin(), picked.out.end(), titles);
       it != std::sregex_iterator(); ++it) {
    seen += (*it)[1].str() + ";";
  }
  EXPECT_EQ(seen, "Sheet C;Sales;Graph: Total sales;");
  // Row 9 of the list is a graph, but --graph counts graphs alone and the sample has five. Sheet 1
  // exists, yet nothing is written: all picks must be found before any output starts.
  ProgramRun none = RunQpwview({"--format", "json", "--sheet", "1", "--graph", "9", kSample});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "qpwview: " + kSample + ": the notebook has no graph number 9\n");
}

// The first sheet is called 1990, so its name reads as a number. The name: prefix asks for the
// name; a bare number is a position, as 2 is for Other.
TEST(Sections, TriageOfNotebooksCutShortAndNamesThatLookLikeNumbers) {
  const std::string dir = MakeTempDir();
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0, "1990", {qpwb::Label(0, 0, "named")}})
      .AddSheet({1, "Other", {qpwb::Label(0, 0, "second")}})
      .Trailer()
      .Eof();
  std::vector<uint8_t> bytes = nb.Bytes();
  const std::string whole = Write(dir, "whole.qpw", bytes);
  ProgramRun byName = RunQpwview({"--format", "csv", "--sheet", "name:1990", whole});
  EXPECT_EQ(byName.out, "named\r\n");
  ProgramRun byNumber = RunQpwview({"--format", "csv", "--sheet", "2", whole});
  EXPECT_EQ(byNumber.out, "second\r\n");
  // Two sheets cannot share one CSV stream, so this is a usage error with exit code 1, unlike the
  // 6 of a notebook cut short.
  ProgramRun two = RunQpwview({"--format", "csv", "--sheet", "1", "--sheet", "2", whole});
  EXPECT_EQ(two.exitCode, 1);
  EXPECT_EQ(two.err,
            "qpwview: --format csv writes one sheet to stdout; --output DIR writes each sheet "
            "that --sheet picks (qpwview --help lists the options)\n");
  // Cut inside its second sheet, and before its first.
  bytes.resize(bytes.size() - 12);
  const std::string cut = Write(dir, "cut.qpw", bytes);
  // Shortens the bytes already cut, so both files are beginnings of the same notebook.
  bytes.resize(40);
  const std::string early = Write(dir, "early.qpw", bytes);
  struct Case {
    Args args;
    std::string out;
    std::string where;
  };
  // What could be read before the cut is still listed: the first sheet is complete in cut, and
  // early has none.
  const Case kCases[] = {
      {{"--list", cut},
       "1  sheet  1990  (A1:A1, 1 cell)\n",
       cut + ": incomplete: the notebook ends at byte "},
      {{"--list", early}, "", early + ": incomplete: the notebook ends at byte "},
      {{"--format", "csv", early}, "", early + ": incomplete: the notebook ends at byte "},
  };
  for (const Case &c : kCases) {
    ProgramRun run = RunQpwview(c.args);
    EXPECT_EQ(run.exitCode, 6) << run.err;
    // Both streams are compared by their start only: stdout may go on after the first sheet, and
    // the message goes on with the byte where the notebook ends.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err.rfind("qpwview: " + c.where, 0), 0u) << run.err;
  }
}

TEST(Sections, NotesAndTheVerboseLine) {
  const std::string dir = MakeTempDir();
  const std::string nb = Write(dir, "nb.qpw", SmallNotebook("x"));
  // Asking for pictures of a notebook without graphs is no error: the exit code stays 0 and a note
  // says why the folder has none.
  ProgramRun svg = RunQpwview({"--svg", dir + "/svg", "--sheet", "1", nb});
  EXPECT_EQ(svg.exitCode, 0);
  EXPECT_EQ(svg.err, "qpwview: " + nb + ": the notebook has no graph sections; --svg " + dir +
                         "/svg has no picture of it\n");
  // The same note is left out under -q.
  EXPECT_EQ(RunQpwview({"-q", "--svg", dir + "/svg", nb}).err, "");
  // The 2 cells are the label and the 7. Size and time vary from run to run, so the line is
  // matched against a pattern.
  ProgramRun verbose = RunQpwview({"--verbose", "--format", "json", nb});
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_TRUE(std::regex_match(
      verbose.err,
      std::regex("qpwview: " + nb +
                 ": 2 sheets, 0 graphs, 2 cells, [0-9]+ bytes, [0-9]+\\.[0-9]{3} s\n")))
      << verbose.err;
}

}  // namespace
}  // namespace qpwhost
