// qpwview as a user runs it: golden outputs of the bundled sample, chunked
// and resumed reading, the trace, the options, and every bad input's exit
// code and message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "host/file/fd_file.h"
#include "host/library/filter_api.h"
#include "host/session/session.h"
#include "host/write/trace.h"
#include "qpwfilter.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Args = std::vector<std::string>;

// Both paths are macros that the build supplies. Expected messages and CSV rows further down embed
// the path exactly as it was passed, because the program repeats it that way.
const std::string kSample = QPW_SAMPLE_PATH;
const std::string kGolden = QPW_GOLDEN_DIR;

// Golden files are rewritten instead of compared when QPW_UPDATE_GOLDEN is set.
void ExpectGolden(const std::string &name, const std::string &actual) {
  std::string path = kGolden + "/" + name;
  // Any value switches to rewriting, even an empty one, since the test is for null alone. Such a
  // run returns before the comparison and so proves nothing about the output.
  if (std::getenv("QPW_UPDATE_GOLDEN") != nullptr) {
    WriteFileBytes(path, std::vector<uint8_t>(actual.begin(), actual.end()));
    return;
  }
  // A golden file that does not exist reads as an empty string, so it shows up here as a mismatch
  // and not as a file error.
  EXPECT_EQ(actual, ReadFileText(path)) << "golden file " << path;
}

// Each call makes its own directory, so notebooks with the same default name do not overwrite one
// another. The name matters where output is named after the notebook: "nb.qpw" exports its CSV
// files into a folder "nb".
std::string WriteNotebook(const std::vector<uint8_t> &bytes, const std::string &name = "nb.qpw") {
  std::string path = MakeTempDir() + "/" + name;
  WriteFileBytes(path, bytes);
  return path;
}

// Runs to success and returns stdout.
std::string Output(const Args &args) {
  ProgramRun run = RunQpwview(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Warnings count as failures too. A run that is meant to succeed with a note on stderr has to
  // call RunQpwview itself, as the first-sheet CSV test does. The checks are not fatal, so the
  // text is returned either way.
  EXPECT_EQ(run.err, "");
  return run.out;
}

TEST(Golden, SampleInEveryForm) {
  ExpectGolden("sample.txt", Output({kSample}));
  ExpectGolden("sample.json", Output({"--format", "json", kSample}));
  ExpectGolden("sample.html", Output({"--format", "html", kSample}));
  std::string dir = MakeTempDir() + "/csv";
  // Used for the files it leaves behind; they land in a subfolder named after the notebook, here
  // dir/sample.
  Output({"--format", "csv", "--output", dir, kSample});
  for (const char *file : {"sections.csv", "sheet-01.csv", "sheet-02.csv", "sheet-03.csv"}) {
    // The index names the notebook by its path, which is the test's own.
    std::string text = ReadFileText(dir + "/sample/" + file);
    // The search resumes at the start of the replacement, which ends the loop as long as the
    // sample's path is not itself contained in "sample.qpw". The replacement keeps the golden
    // index the same wherever the sources are checked out.
    for (size_t at = text.find(kSample); at != std::string::npos; at = text.find(kSample, at)) {
      text.replace(at, kSample.size(), "sample.qpw");
    }
    ExpectGolden(std::string("sample-") + file, text);
  }
}

TEST(Golden, CsvOnStdoutIsTheFirstSheet) {
  ProgramRun run = RunQpwview({"--format", "csv", kSample});
  EXPECT_EQ(run.exitCode, 0);
  // Compared directly and not through ExpectGolden, so this test never rewrites the file. The
  // golden comes from the exported sheet files, which makes this also a check that stdout and
  // --output give the same CSV.
  EXPECT_EQ(run.out, ReadFileText(kGolden + "/sample-sheet-01.csv"));
  EXPECT_EQ(run.err, "qpwview: " + kSample +
                         ": 4 sheets; stdout holds the first only (--output DIR writes them all, "
                         "--sheet picks one)\n");
  // Naming a sheet leaves nothing to warn about: Output insists on an empty stderr, so the note
  // about the other sheets must be gone.
  EXPECT_EQ(Output({"--format", "csv", "--sheet", "2", kSample}),
            ReadFileText(kGolden + "/sample-sheet-02.csv"));
}

TEST(Golden, RawValuesOfTheDatesSheet) {
  ExpectGolden("sample-sheet-02-raw.csv",
               Output({"--format", "csv", "--values", "raw", "--sheet", "2", kSample}));
  ExpectGolden("sample-sheet-02-raw.txt", Output({"--values", "raw", "--sheet", "2", kSample}));
  ExpectGolden("sample-sheet-02.cells", Output({"--format", "cells", "--sheet", "2", kSample}));
}

TEST(Golden, HtmlFileBesideTheStdoutForm) {
  std::string html = MakeTempDir() + "/page.html";
  // One run has to produce two forms, JSON on stdout and HTML in the file. The JSON is dropped
  // here because the sample's JSON has its own golden.
  Output({"--html", html, "--format", "json", kSample});
  EXPECT_EQ(ReadFileText(html), ReadFileText(kGolden + "/sample.html"));
}

std::vector<std::string> RandomNotebooks(int graphs) {
  std::vector<std::string> paths;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    qpwb::RandomOptions options;
    // Seeds 3 and 6 get `graphs` graphs and 1, 2, 4 and 5 get none, so one list covers notebooks
    // with and without graph sections.
    options.graphs = seed % 3 == 0 ? graphs : 0;
    // The seed is part of the file name, so a failure message that prints the path also tells
    // which notebook to rebuild.
    paths.push_back(WriteNotebook(qpwb::MakeRandomNotebook(seed, options).bytes,
                                  "random-" + std::to_string(seed) + ".qpw"));
  }
  return paths;
}

TEST(Resume, CheckResumePassesOnTheSampleAndRandomNotebooks) {
  std::vector<std::string> notebooks = RandomNotebooks(3);
  notebooks.push_back(kSample);
  for (const std::string &path : notebooks) {
    // Seven notebooks, six random and the sample, are each checked with all columns and with a
    // narrowed range, 14 runs in all.
    for (const Args &extra : {Args{}, Args{"--columns", "B:D"}}) {
      Args args = extra;
      args.insert(args.end(), {"--check-resume", path});
      ProgramRun run = RunQpwview(args);
      EXPECT_EQ(run.exitCode, 0) << path << ": " << run.err;
      // The exit code alone would not show that restores were compared, so the closing words of
      // the report are required as well.
      EXPECT_NE(run.out.find("each identical to the straight read"), std::string::npos) << run.out;
    }
  }
}

TEST(Resume, SavesAtBreaksAllOverTheNotebook) {
  // 179 breaks in the sample: 64 spread over all of them and the section
  // breaks, each restored into the same block, 16 of them into a new one.
  ProgramRun run = RunQpwview({"--check-resume", kSample});
  // The counts agree with one another: 69 saved positions restored into the same block plus 16
  // restored into a new one make 85. They are tied to the sample's contents, so a changed sample
  // or a changed number of breaks means new figures here.
  EXPECT_EQ(run.out, "check-resume: " + kSample +
                         ": 69 positions saved (of 179 breaks), 85 restores into the same and a "
                         "new block, each identical to the straight read for up to 4096 calls "
                         "(of 878)\n");
}

TEST(Resume, PausedOutputEqualsStraightOutput) {
  std::vector<std::string> notebooks = RandomNotebooks(2);
  notebooks.push_back(kSample);
  for (const std::string &path : notebooks) {
    for (const char *form : {"text", "json"}) {
      // The unpaused run is the reference, so random notebooks need no golden file. Output also
      // requires a zero exit code and a silent stderr from the paused runs.
      std::string straight = Output({"--format", form, path});
      EXPECT_EQ(Output({"--format", form, "--pause", "1", path}), straight) << path;
      EXPECT_EQ(Output({"--format", form, "--pause", "7", path}), straight) << path;
    }
  }
}

// Pins the exact sequence of calls for a notebook with three cells. The builder's cells take the
// column first and then the row, so 7 is A1, "x" is B1 and 0.5 is B2. A2 has no record but still
// appears, as the cell of kind 9 between "x" and 0.5. That cell has no "value", yet its hex still
// carries the 07 of A1, so the comparison covers bytes that the readable fields leave out.
TEST(Trace, LinesOfASmallNotebook) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .Style(0x32, 3, 1)
      .Font(0x01)
      .AddSheet(
          {0, "Data", {qpwb::Int(0, 0, 7, 1), qpwb::Label(1, 0, "x"), qpwb::Float(1, 1, 0.5)}})
      .Trailer()
      .Eof();
  EXPECT_EQ(Output({"--trace", WriteNotebook(nb.Bytes())}),
            R"({"fn":"SetSectionType","type":1}
{"fn":"SetSectionName","name":"Data","texthex":"44617461"}
{"fn":"BeginColumns"}
{"fn":"EmitColumn","width":9,"name":"A","hex":"300000000900000041000000000000000000000000000000000000000000000000000000000000000000000000000000"}
{"fn":"EmitColumn","width":9,"name":"B","hex":"300000000900000042000000000000000000000000000000000000000000000000000000000000000000000000000000"}
{"fn":"EndColumns"}
{"fn":"SetDateOrigin","day":2415019}
{"fn":"QueryHost","question":1,"first":0,"last":255}
{"fn":"EmitDataCell","kind":0,"displayType":1,"flags":8,"precision":2,"alignment":1,"attributes":1,"value":7,"hex":"2000000001000000080000000200010001000000070000000000000000000000"}
{"fn":"EmitBreak","kind":4,"ret":0}
{"fn":"EmitTextCell","alignment":0,"attributes":0,"count":1,"more":0,"text":"x","texthex":"78","hex":"060000000000"}
{"fn":"EmitBreak","kind":4,"ret":0}
{"fn":"EmitDataCell","kind":9,"displayType":1,"flags":8,"precision":2,"alignment":1,"attributes":1,"hex":"2000090001000000080000000200010001000000070000000000000000000000"}
{"fn":"EmitBreak","kind":4,"ret":0}
{"fn":"EmitDataCell","kind":4,"displayType":0,"flags":0,"precision":0,"alignment":1,"attributes":0,"value":0.5,"hex":"2000040000000000000000000000010000000000000000000000e03f00000000"}
{"fn":"EmitBreak","kind":4,"ret":0}
{"fn":"EmitBreak","kind":2,"ret":1}
)");
}

TEST(Trace, ColumnsAndPauseReachTheLibrary) {
  std::string trace = Output({"--trace", "--columns", "C:1000", "--pause", "2", kSample});
  // Columns count from zero when given as letters, so C becomes 2, while the number 1000 is passed
  // on unchanged. Without --columns the answer is 0 to 255, as in the trace above.
  EXPECT_NE(trace.find(R"({"fn":"QueryHost","question":1,"first":2,"last":1000})"),
            std::string::npos);
  // An unpaused run answers a break of kind 4 with 0, as in the trace above; a 1 shows that
  // --pause reached the answer given to the library.
  EXPECT_NE(trace.find(R"({"fn":"EmitBreak","kind":4,"ret":1})"), std::string::npos);
}

TEST(CommandLine, SheetsAndColumns) {
  // The name is given in lower case and still finds "Dates & Times", so sheet names match without
  // regard to case.
  std::string dates = Output({"--sheet", "dates & times", kSample});
  // rfind with position 0 can match at the very start only, so comparing it with 0 means "begins
  // with". The same idiom is used throughout these tests.
  EXPECT_EQ(dates.rfind("== Dates & Times ==\n", 0), 0u) << dates;
  EXPECT_EQ(dates.find("Numbers"), std::string::npos);
  // A number picks the sheet by its position, counted from 1.
  EXPECT_EQ(Output({"--sheet", "3", kSample}).rfind("== Sheet C ==\n", 0), 0u);
  const std::string columns =
      "== Numbers ==\n"
      "          B               C\n"
      " 1     Positive        Negative\n";
  // Just the heading and the first row are compared, so later rows of the sample can change
  // without touching this test.
  EXPECT_EQ(Output({"--columns", "B:C", "--sheet", "Numbers", kSample}).substr(0, columns.size()),
            columns);
  // An unknown sheet name counts as a mistake on the command line, with exit code 1, and not as a
  // bad notebook, which gives 2 or 3.
  ProgramRun missing = RunQpwview({"--sheet", "Nope", kSample});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "qpwview: " + kSample + ": the notebook has no sheet named Nope\n");
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(Output({"--help"}).rfind("usage: qpwview [options] NOTEBOOK...\n", 0), 0u);
  EXPECT_EQ(Output({"--version"}).rfind("qpwview ", 0), 0u);
}

TEST(CommandLine, GraphSectionsAreListedByName) {
  qpwb::RandomOptions options;
  options.graphs = 2;
  qpwb::RandomNotebook nb = qpwb::MakeRandomNotebook(3, options);
  std::string path = WriteNotebook(nb.bytes);
  // The name is put into the expected JSON, HTML and CSV unescaped, so the seed must yield a name
  // without characters that those forms escape, and at least one graph.
  std::string name = nb.graphs[0].name;
  EXPECT_NE(Output({path}).find("== Graph: " + name + " ==\n"), std::string::npos);
  EXPECT_NE(Output({"--format", "json", path})
                .find("\"type\": \"graph\",\n      \"name\": \"" + name + "\""),
            std::string::npos);
  EXPECT_NE(Output({"--format", "html", path}).find("<h2>Graph: " + name + "</h2>"),
            std::string::npos);
  std::string dir = MakeTempDir() + "/csv";
  Output({"--format", "csv", "--output", dir, path});
  // The index row holds the section type, its number, its name, an empty field and the notebook's
  // whole path as given. The folder "nb" comes from WriteNotebook's default file name.
  EXPECT_NE(ReadFileText(dir + "/nb/sections.csv").find("graph,1," + name + ",," + path + ","),
            std::string::npos);
}

// A notebook whose texts need escaping in every form: <, &, quotes, a comma,
// a newline, a control byte, and bytes of the Windows code page (é, …).
TEST(Escaping, NotebookTextInEveryForm) {
  // In code page 1252, E9 is é and 85 is the ellipsis. They must come out as UTF-8, C3 A9 and E2
  // 80 A6, in all four forms below.
  const std::string label = "a<b&c\"d,e\nf\xE9\x85\x01";
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0, "<T&\"x>", {qpwb::Label(0, 0, label), qpwb::Int(1, 0, 1)}})
      .Trailer()
      .Eof();
  std::string path = WriteNotebook(nb.Bytes());
  // The text form keeps a row on one line: the newline inside the label becomes a space, and the
  // control byte is not written as such. Quotes, < and & stay as they are.
  EXPECT_EQ(Output({"--wide", path}),
            "== <T&\"x> ==\n"
            "         A             B\n"
            "1  a<b&c\"d,e f\xC3\xA9\xE2\x80\xA6           1\n");
  // CSV quotes the whole field and doubles the quote inside it, but leaves the newline and the
  // control byte untouched. The row itself ends in CR LF.
  EXPECT_EQ(Output({"--format", "csv", path}), "\"a<b&c\"\"d,e\nf\xC3\xA9\xE2\x80\xA6\x01\",1\r\n");
  std::string json = Output({"--format", "json", path});
  EXPECT_NE(json.find("\"name\": \"<T&\\\"x>\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"value\": \"a<b&c\\\"d,e\\nf\xC3\xA9\xE2\x80\xA6\\u0001\""),
            std::string::npos)
      << json;
  std::string html = Output({"--format", "html", path});
  EXPECT_NE(html.find("<h2>&lt;T&amp;\"x&gt;</h2>"), std::string::npos) << html;
  // HTML turns < and & into entities and leaves the quote alone, since this is element text and
  // not an attribute. The control byte is replaced by U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_NE(html.find("<td>a&lt;b&amp;c\"d,e\nf\xC3\xA9\xE2\x80\xA6\xEF\xBF\xBD</td>"),
            std::string::npos)
      << html;
}

// One notebook that must be rejected with nothing on stdout. An empty `cause` relaxes the check to
// the start of the message for a record that is cut short.
struct BadInput {
  const char *what;
  std::vector<uint8_t> bytes;  // written to a file, unless `path` is given
  Args args;                   // before the notebook
  int exitCode;
  std::string cause;  // stderr is "qpwview: <file>: <cause>\n"
};

std::vector<uint8_t> SampleBytes() {
  std::string text = ReadFileText(kSample);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Takes the bytes by value, so the caller's copy stays whole for the next case. `size` must not
// exceed the present length, or resize would append zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> Notebook(uint16_t version, bool sheet, bool record75) {
  qpwb::NotebookBuilder nb;
  nb.Header(version);
  if (record75) {
    // The record has to go in ahead of AddSheet, because the refusal being tested is about a type
    // 75 record before the first sheet.
    nb.Record(75, {1, 2});
  }
  if (sheet) {
    nb.AddSheet({0, "", {qpwb::Int(0, 0, 1)}});
  }
  return nb.Trailer().Eof().Bytes();
}

TEST(Errors, EachBadInputHasItsExitCodeAndMessage) {
  std::vector<uint8_t> sample = SampleBytes();
  // The signature that compound-document files begin with; the resize fills it up with zeros to
  // 512 bytes.
  std::vector<uint8_t> compound = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  compound.resize(512);
  std::vector<uint8_t> noDimensions =
      qpwb::NotebookBuilder().Header().SheetBegin(0).SheetEnd().Eof().Bytes();
  // Exit code 2 marks files the program turns away itself, and 3 those the library refuses.
  // Dropping the last 4 bytes of the sample removes its end-of-file record. Both that case and the
  // cut at 2000 bytes need --strict to be rejected outright; without it a notebook lacking its end
  // is still written out and gives exit code 6, as the Incomplete test shows.
  const BadInput kCases[] = {
      {"empty", {}, {}, 2, "the file is empty"},
      {"text",
       {'h', 'e', 'l', 'l', 'o', '\n'},
       {},
       2,
       "not a notebook: it does not begin with a file-header record"},
      {"compound document",
       compound,
       {},
       2,
       "a compound-document container (the form later versions of the program save notebooks "
       "in), not a record-stream notebook"},
      {"later version",
       Notebook(0x1003, true, false),
       {},
       2,
       "version word 0x1003: a notebook of a later or another version; only 0x1001 and 0x1002 "
       "notebooks can be read"},
      {"cut in its header",
       Cut(sample, 5),
       {},
       2,
       "truncated notebook: the file ends inside its file-header record (5 bytes)"},
      {"cut in a record", Cut(sample, 2000), {"--strict"}, 2, ""},
      {"no end-of-file record",
       Cut(sample, sample.size() - 4),
       {"--strict"},
       2,
       "truncated notebook: it ends after " + std::to_string(sample.size() - 4) +
           " bytes without its end-of-file record"},
      {"version and id differ",
       Notebook(0x1002, true, false),
       {"--id", "1411"},
       3,
       "the library refused the notebook: its version word does not fit file id 1411"},
      {"no sheet",
       Notebook(0x1001, false, false),
       {},
       3,
       "the library refused the notebook: no sheet comes before the trailer records or the end "
       "of the file"},
      {"record 75",
       Notebook(0x1001, true, true),
       {},
       3,
       "the library refused the notebook: a record of type 75 stands before the first sheet"},
  };
  for (const BadInput &c : kCases) {
    std::string path = WriteNotebook(c.bytes);
    Args args = c.args;
    args.push_back(path);
    ProgramRun run = RunQpwview(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;
    if (c.cause.empty()) {
      // The message goes on with details of the record that byte 2000 happens to fall in, so the
      // comparison stops before them.
      EXPECT_EQ(run.err.rfind("qpwview: " + path + ": truncated notebook: the record of type ", 0),
                0u)
          << c.what << ": " << run.err;
    } else {
      EXPECT_EQ(run.err, "qpwview: " + path + ": " + c.cause + "\n") << c.what;
    }
  }
}

// Traces the notebook through the library linked in, as the library's own
// calls: what qpwview --trace must print for it, whatever the file.
std::string LibraryTrace(const std::string &path) {
  FdFile file;
  std::string error;
  EXPECT_TRUE(OpenFdFile(path.c_str(), &file, &error)) << error;
  std::string lines;
  SessionOptions options;
  // The observer adds one formatted line per host call. It captures `lines` by reference and has
  // to be in place before the session starts, or the calls would go unrecorded.
  options.observer = [&lines](const HostCall &call) { lines += FormatTraceLine(call) + "\n"; };
  RunSession(FilterApiFromGetRtns(&PxGetRtns), &file.host, QPW_FILE_ID_QPW, options);
  CloseFdFile(&file);
  return lines;
}

TEST(Incomplete, WhatWasReadIsWrittenAndTheEndNamed) {
  const std::vector<uint8_t> sample = SampleBytes();
  // The sheet is closed straight after it is opened, with no dimensions between, which is what
  // keeps the library from setting up the section.
  const std::vector<uint8_t> noDimensions =
      qpwb::NotebookBuilder().Header().SheetBegin(0).SheetEnd().Eof().Bytes();
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
    std::string message;  // after "qpwview: PATH: incomplete: "
    const char *output;   // the start of the text form
  } const kCases[] = {
      // The section that could not be set up is not read.
      {"sheet without dimensions", noDimensions,
       "section 1 could not be set up: its sheet header runs into the end of the file (status "
       "-1); the output holds what could be read (0 sheets, 0 graphs, 0 cells)",
       ""},
      {"no end-of-file record", Cut(sample, sample.size() - 4),
       "the notebook ends at byte " + std::to_string(sample.size() - 4) +
           ": the end-of-file record is missing; the output holds what could be read (4 "
           "sheets, 5 graphs, 169 cells)",
       "== Numbers ==\n"},
  };
  // Each notebook is read twice, as text and as a trace. Both runs must end with exit code 6, and
  // the trace must match the calls the linked library makes on the same file.
  for (const Case &c : kCases) {
    const std::string path = WriteNotebook(c.bytes);
    ProgramRun run = RunQpwview({path});
    EXPECT_EQ(run.exitCode, 6) << c.what;
    EXPECT_EQ(run.err, "qpwview: " + path + ": incomplete: " + c.message + "\n") << c.what;
    // An empty `output` is a prefix of anything, so for the first case this line puts no demand on
    // stdout.
    EXPECT_EQ(run.out.rfind(c.output, 0), 0u) << c.what << ": " << run.out;
    run = RunQpwview({"--trace", path});
    EXPECT_EQ(run.exitCode, 6) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, LibraryTrace(path)) << c.what;
  }
  // Cut inside its first sheet's header, the library still sends its calls.
  const std::string path = WriteNotebook(Cut(noDimensions, noDimensions.size() - 8));
  const ProgramRun run = RunQpwview({"--trace", path});
  EXPECT_EQ(run.out, LibraryTrace(path));
  // Two empty traces would also be equal, so the first call is checked by its text to show that
  // the library was really run.
  EXPECT_EQ(run.out.rfind("{\"fn\":\"SetSectionType\",\"type\":1}\n", 0), 0u) << run.out;
}

TEST(Errors, MissingFilesDirectoriesAndLibraries) {
  std::string dir = MakeTempDir();
  struct Case {
    Args args;
    int exitCode;
    std::string err;
  } const kCases[] = {
      {{dir + "/none.qpw"}, 2, "qpwview: " + dir + "/none.qpw: no such file\n"},
      {{dir}, 2, "qpwview: " + dir + ": is a directory, not a notebook file\n"},
      {{"--library", dir + "/none.so", kSample},
       4,
       "qpwview: cannot load the filter library: " + dir + "/none.so: "},
  };
  for (const Case &c : kCases) {
    ProgramRun run = RunQpwview(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // A prefix is compared because the library case ends in the loader's own reason, which differs
    // between systems.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // The first newline must also be the last character, which makes it one complete line. With an
    // empty stderr both sides equal npos and this would hold, so the prefix check above is what
    // catches silence.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(Errors, UsageErrorsAreOneLineWithExitCode1) {
  // The cases cover a missing notebook, values that are unknown or out of range (70000 does not
  // fit in 16 bits), options that do not go together, and an option without its value. Where a
  // notebook is given it is the readable sample, so the options alone are at fault.
  const Args kCases[] = {
      {},
      {"--format", "xml", kSample},
      {"--pause", "0", kSample},
      {"--columns", "A", kSample},
      {"--id", "70000", kSample},
      {"--output", "dir", kSample},
      {"--trace", "--format", "json", kSample},
      {"--check-resume", "--pause", "2", kSample},
      {"--bogus", kSample},
      {"--sheet"},
      {"--values", "exact", kSample},
      {"--encoding", "NO-SUCH-CODE-PAGE", kSample},
  };
  for (const Args &args : kCases) {
    ProgramRun run = RunQpwview(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("qpwview: ", 0), 0u) << run.err;
    // As above, the prefix check is what rules out an empty stderr.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace qpwhost
