// qpwview's workbooks and PNG pictures: --xlsx FILE read back with openpyxl
// and pandas (tests/host/write/check_workbook.py) against --format json of the
// same notebook; --png DIR decoded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"
#ifdef QPW_HAVE_PNG
#include "host/write/png_output.h"
#endif
#ifdef QPW_PNG_DECODER
#include "png_image.h"
#endif

namespace qpwhost {
namespace {

const std::string kSample = QPW_SAMPLE_PATH;

#ifdef QPW_HAVE_XLSX

const std::vector<std::string> kSampleSheets = {
    "Numbers",     "Dates & Times", "Sheet C",      "Sales",           "Sales by region",
    "Total sales", "Sales trend",   "Sales volume", "North by quarter"};

// The checker's verdict on a workbook, or "" when Python or openpyxl is not
// there (CI has them: there it fails instead).
std::string CheckWorkbook(const std::string &json, const std::string &xlsx,
                          const std::vector<std::string> &names) {
  ProgramRun probe = RunProgram({"/usr/bin/python3", "-c", "import openpyxl, pandas, PIL"});
  if (probe.exitCode != 0) {
    EXPECT_EQ(std::getenv("CI"), nullptr) << "python3-openpyxl, python3-pandas and python3-pil "
                                             "are needed: "
                                          << probe.err;
    return {};
  }
  std::vector<std::string> argv = {"/usr/bin/python3", QPW_CHECK_WORKBOOK, json, xlsx};
  argv.insert(argv.end(), names.begin(), names.end());
  ProgramRun run = RunProgram(argv);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return run.out;
}

#define SKIP_WITHOUT_PYTHON(verdict)                                  \
  if ((verdict).empty()) {                                            \
    GTEST_SKIP() << "no /usr/bin/python3 with openpyxl, pandas, PIL"; \
  }

// Both forms of one run: the workbook and the JSON on stdout.
TEST(XlsxQpwview, TheSampleCellForCell) {
  const std::string dir = MakeTempDir();
  ProgramRun run = RunQpwview({"--xlsx", dir + "/sample.xlsx", "--format", "json", kSample});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The origin, day 0, is no day of the workbook's.
  EXPECT_EQ(run.err, "qpwview: " + kSample +
                         ": 1 cells have a date or time before or past what the workbook's dates "
                         "hold; they are numbers in the general format\n");
  WriteFileBytes(dir + "/sample.json", {run.out.begin(), run.out.end()});
  const std::string verdict =
      CheckWorkbook(dir + "/sample.json", dir + "/sample.xlsx", kSampleSheets);
  SKIP_WITHOUT_PYTHON(verdict);
  EXPECT_EQ(verdict, "ok: 9 worksheets, 168 cells\n");
}

// Sheet names the format refuses, renamed; a custom format the workbook can
// only come near, counted; the workbook on stdout.
TEST(XlsxQpwview, NamesMadeValidAndNearestFormatsCounted) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .Style(0x43, 3, 1)  // style 1: percent, 3 places
      .Style(0x71, 3, 2)  // style 2: custom format 1, bold
      .Style(0x0F, 2, 3)  // style 3: centred, italic underlined
      .Font(0x00)
      .Font(0x01)
      .Font(0x06)
      .CustomFormat(1, "TMi");  // minutes alone
  qpwb::Sheet first{0, "Q1/Q2 [draft]*", {}};
  first.cells = {qpwb::Float(0, 0, 0.12345, 1), qpwb::Float(1, 0, 0.25, 2),
                 qpwb::Label(2, 0, "note", '\'', 3), qpwb::Int(0, 3, -7), qpwb::Float(3, 5, 1e300)};
  first.widths = {{0, 20 * 144}, {2, 3 * 144}};
  nb.AddSheet(first)
      .AddSheet({1, "'quoted'", {qpwb::Label(0, 0, "quoted")}})
      .AddSheet({2, "data", {qpwb::Int(1, 1, 1)}})
      .AddSheet({3, "DATA", {}});
  nb.Trailer().Eof();
  const std::string dir = MakeTempDir();
  const std::string notebook = dir + "/names.qpw";
  WriteFileBytes(notebook, nb.Bytes());
  ProgramRun json = RunQpwview({"--format", "json", notebook});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  WriteFileBytes(dir + "/names.json", {json.out.begin(), json.out.end()});
  ProgramRun run = RunQpwview({"--xlsx", "-", notebook});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "qpwview: " + notebook +
                         ": 1 cells have a display format the workbook cannot show exactly; "
                         "they have the nearest number format\n");
  EXPECT_EQ(run.out.substr(0, 2), "PK");
  WriteFileBytes(dir + "/names.xlsx", {run.out.begin(), run.out.end()});
  const std::string verdict = CheckWorkbook(dir + "/names.json", dir + "/names.xlsx",
                                            {"Q1_Q2 _draft__", "_quoted_", "data", "DATA (2)"});
  SKIP_WITHOUT_PYTHON(verdict);
  EXPECT_EQ(verdict, "ok: 4 worksheets, 7 cells\n");
}

// Values the workbook holds otherwise than the notebook: numbers that need
// seventeen digits, dates outside the workbook's days, a label longer than a
// cell holds, a literal escape, sheet names that differ only in case and the
// name spreadsheet programs keep; read back cell for cell.
TEST(XlsxQpwview, ValuesKeptCellForCell) {
  const std::string longLabel(40000, 'x');
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .Style(0x05)   // style 1: DD-Mon-YY
      .Style(0x0D);  // style 2: HH:MM
  qpwb::Sheet numbers{0, "\xC4pfel", {}};
  const double kNumbers[] = {0.1 + 0.2,
                             1.0 / 3,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             -2.2250738585072014e-308,
                             123456789.12345678};
  for (uint16_t r = 0; r < std::size(kNumbers); ++r) {
    numbers.cells.push_back(qpwb::Float(0, r, kNumbers[r]));
  }
  const double kDates[] = {0, 0.5, -5, 2958465.5, 2958466, 1e12, 45285.75, 45285};
  for (uint16_t r = 0; r < std::size(kDates); ++r) {
    numbers.cells.push_back(qpwb::Float(1, r, kDates[r], 1));
  }
  const double kTimes[] = {0.75, -0.25, 1.5, 3e6};
  for (uint16_t r = 0; r < std::size(kTimes); ++r) {
    numbers.cells.push_back(qpwb::Float(2, r, kTimes[r], 2));
  }
  numbers.cells.push_back(qpwb::Label(1, 54, longLabel));
  numbers.cells.push_back(qpwb::Label(3, 0, "_x0041_ and _x005f_ and _x12_"));
  numbers.cells.push_back(qpwb::Label(3, 1, std::string(32760, 'y') + "_x0041_"));
  nb.AddSheet(numbers)
      .AddSheet({1, "\xE4pfel", {qpwb::Int(0, 0, 1)}})
      .AddSheet({2, "History", {qpwb::Int(0, 0, 2)}});
  nb.Trailer().Eof();
  const std::string dir = MakeTempDir();
  const std::string notebook = dir + "/values.qpw";
  WriteFileBytes(notebook, nb.Bytes());
  ProgramRun run = RunQpwview({"--xlsx", dir + "/values.xlsx", "--format", "json", notebook});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string prefix = "qpwview: " + notebook + ": ";
  EXPECT_EQ(run.err,
            prefix + "\xC3\x84pfel!D2: text cut to 32761 characters for the workbook\n" + prefix +
                "\xC3\x84pfel!B55: text cut to 32767 characters for the workbook\n" + prefix +
                "6 cells have a date or time before or past what the workbook's dates "
                "hold; they are numbers in the general format\n");
  WriteFileBytes(dir + "/values.json", {run.out.begin(), run.out.end()});
  const std::string verdict = CheckWorkbook(dir + "/values.json", dir + "/values.xlsx",
                                            {"\xC3\x84pfel", "\xC3\xA4pfel (2)", "History (2)"});
  SKIP_WITHOUT_PYTHON(verdict);
  EXPECT_EQ(verdict, "ok: 3 worksheets, 23 cells\n");
}

// A file name that is no UTF-8, or holds control characters, is made valid
// for the workbook's properties: the workbook opens in openpyxl and pandas,
// its title the name's UTF-8 with U+FFFD for the other bytes.
TEST(XlsxQpwview, FileNamesMadeValidForTheProperties) {
  struct Case {
    const char *name;
    const char *title;  // as Python's ascii() prints it
  } const kCases[] = {
      {"caf\xE9.wb2", "'caf\\ufffd.wb2'"},
      {"tab\tline\nbell\x07.wb2", "'tablinebell.wb2'"},
      {"\xC3\xA4pfel \xE2\x82\xAC.wb2", "'\\xe4pfel \\u20ac.wb2'"},
  };
  qpwb::NotebookBuilder nb;
  nb.Header().AddSheet({0, "", {qpwb::Int(0, 0, 7)}}).Trailer().Eof();
  const std::string dir = MakeTempDir();
  for (const Case &c : kCases) {
    const std::string notebook = dir + "/" + c.name;
    WriteFileBytes(notebook, nb.Bytes());
    ProgramRun run = RunQpwview({"--xlsx", dir + "/names.xlsx", "--format", "csv", notebook});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ProgramRun read = RunProgram(
        {"/usr/bin/python3", "-c",
         "import sys, openpyxl, pandas\n"
         "book = openpyxl.load_workbook(sys.argv[1])\n"
         "frames = pandas.read_excel(sys.argv[1], sheet_name=None, header=None)\n"
         "print(ascii(book.properties.title), int(list(frames.values())[0].iat[0, 0]))\n",
         dir + "/names.xlsx"});
    if (read.exitCode != 0 && read.err.find("No module named") != std::string::npos) {
      GTEST_SKIP() << "no /usr/bin/python3 with openpyxl and pandas";
    }
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, std::string(c.title) + " 7\n");
  }
}

// A notebook cut short still gives a workbook that opens, with what was read
// and a comment that says so.
TEST(XlsxQpwview, ANotebookThatEndsEarly) {
  const std::string text = ReadFileText(kSample);
  const std::string dir = MakeTempDir();
  const std::string cut = dir + "/cut.qpw";
  WriteFileBytes(cut, {text.begin(), text.begin() + static_cast<long>(text.size() * 6 / 10)});
  ProgramRun run = RunQpwview({"--xlsx", dir + "/cut.xlsx", "--format", "json", cut});
  ASSERT_EQ(run.exitCode, 6) << run.err;
  WriteFileBytes(dir + "/cut.json", {run.out.begin(), run.out.end()});
  ASSERT_NE(run.out.find("\"complete\": false"), std::string::npos);
  const std::string verdict = CheckWorkbook(dir + "/cut.json", dir + "/cut.xlsx", {});
  SKIP_WITHOUT_PYTHON(verdict);
  EXPECT_EQ(verdict.rfind("ok: ", 0), 0u) << verdict;
}

TEST(XlsxQpwview, AnOutputThatCannotBeWrittenIsAFileErrorBeforeReading) {
  const std::string path = MakeTempDir() + "/missing/book.xlsx";
  ProgramRun run = RunQpwview({"--xlsx", path, "--format", "json", kSample});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "qpwview: " + path + ": cannot be written: No such file or directory\n");
}

#endif  // QPW_HAVE_XLSX

#ifdef QPW_PNG_DECODER

std::vector<uint8_t> FileBytes(const std::string &path) {
  const std::string text = ReadFileText(path);
  return {text.begin(), text.end()};
}

// The first graph at twice its nominal size of 700 x 500, and at the scale
// asked for: a white background and the first bar in North's blue.
TEST(PngQpwview, TheFirstGraphAtItsScale) {
  struct Case {
    const char *scale;  // nullptr: the default
    uint32_t width, height;
  } const kCases[] = {{nullptr, 1400, 1000}, {"1", 700, 500}, {"0.5", 350, 250}};
  for (const Case &c : kCases) {
    const std::string dir = MakeTempDir() + "/png";
    std::vector<std::string> args = {"--png", dir, kSample};
    if (c.scale != nullptr) {
      args.insert(args.begin(), {"--png-scale", c.scale});
    }
    ProgramRun run = RunQpwview(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(FileBytes(dir + "/sample/graph-0" + std::to_string(i) + ".png").size() > 8, true)
          << i;
    }
    browsertest::PngImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(FileBytes(dir + "/sample/graph-01.png"), &image, &error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    const double s = image.width / 700.0;
    // Frame units from (-500, -500), five to a nominal pixel.
    auto at = [&](int x, int y) {
      return image.At(static_cast<uint32_t>((x + 500) / 5.0 * s),
                      static_cast<uint32_t>((y + 500) / 5.0 * s));
    };
    const browsertest::Pixel corner = at(-490, -490);
    EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255) << c.width;
    const browsertest::Pixel bar = at(260, 1000);  // inside North's Q1 bar
    EXPECT_NEAR(bar.r, 0x46, 8) << c.width;
    EXPECT_NEAR(bar.g, 0x82, 8) << c.width;
    EXPECT_NEAR(bar.b, 0xb4, 8) << c.width;
  }
}

#endif  // QPW_PNG_DECODER

#ifdef QPW_HAVE_PNG

// The frame's size at the scale asked for, but never beyond 16 million pixels:
// a frame of the widest 16-bit coordinates at scale 8 would ask for 2.7e10.
TEST(PngSize, ScaledAndKeptWithinTheLimit) {
  Drawing usual;
  EXPECT_EQ(PngSizeOf(usual, 2).width, 1400);
  EXPECT_EQ(PngSizeOf(usual, 2).height, 1000);
  Drawing huge;
  huge.frame.left = -32768;
  huge.frame.top = -32768;
  huge.frame.right = 32767;
  huge.frame.bottom = 32767;
  const PngSize size = PngSizeOf(huge, 8);
  EXPECT_LE(static_cast<double>(size.width) * size.height, kMaxPngPixels);
  EXPECT_NEAR(size.width, 4096, 1);
  EXPECT_EQ(size.width, size.height);
}

#endif  // QPW_HAVE_PNG

}  // namespace
}  // namespace qpwhost
