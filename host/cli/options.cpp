#include "host/cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/write/writers.h"

namespace qpwhost {

namespace {

// Answers to question 1 are two 16-bit halves.
constexpr uint32_t kMaxColumnAnswer = 65535;

std::optional<uint32_t> ParseNumber(const std::string &text, uint32_t max) {
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  uint64_t n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > max) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(n);
}

}  // namespace

std::optional<uint32_t> ParseColumn(const std::string &text) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    return ParseNumber(text, kMaxColumnAnswer);
  }
  if (text.empty() || text.size() > 4) {
    return std::nullopt;
  }
  uint32_t n = 0;
  for (char c : text) {
    int upper = std::toupper(static_cast<unsigned char>(c));
    if (upper < 'A' || upper > 'Z') {
      return std::nullopt;
    }
    n = n * 26 + static_cast<uint32_t>(upper - 'A' + 1);
  }
  if (n - 1 > kMaxColumnAnswer) {
    return std::nullopt;
  }
  return n - 1;
}

namespace {

// The last column of a sheet (IV).
constexpr uint32_t kLastSheetColumn = 255;

bool ParseColumns(const std::string &text, Options *o) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) {
    return false;
  }
  auto first = ParseColumn(text.substr(0, colon));
  auto last = ParseColumn(text.substr(colon + 1));
  if (!first || !last) {
    return false;
  }
  o->firstColumn = *first;
  o->lastColumn = *last;
  o->columnsGiven = true;
  return true;
}

bool Fail(std::string *error, const std::string &cause) {
  *error = cause;
  return false;
}

bool CheckCombination(const Options &o, std::string *error) {
  if (o.help || o.version) {
    return true;
  }
  if (o.notebooks.empty()) {
    return Fail(error, "no notebook given");
  }
  // The trace and the resume check pass any answer on to the library, to
  // see what it makes of it; the document forms show columns of a sheet.
  if (o.columnsGiven && !o.trace && !o.checkResume) {
    if (o.firstColumn > kLastSheetColumn || o.lastColumn > kLastSheetColumn) {
      return Fail(error, "--columns: a sheet's columns end at IV (255)");
    }
    if (o.lastColumn < o.firstColumn) {
      return Fail(error, "--columns: the range ends before it starts");
    }
  }
  if (o.quiet && o.verbose) {
    return Fail(error, "give --quiet or --verbose, not both");
  }
  int stdoutForms =
      (o.trace ? 1 : 0) + (o.checkResume ? 1 : 0) + (o.formGiven ? 1 : 0) + (o.list ? 1 : 0);
  if (stdoutForms > 1) {
    return Fail(error,
                "--trace, --check-resume, --list and --format each choose what goes to stdout; "
                "give one of them");
  }
  if (!o.outputDir.empty() && (o.form != "csv" || !o.formGiven)) {
    return Fail(error, "--output DIR goes with --format csv");
  }
  if (!o.svgDir.empty() && (o.trace || o.checkResume || o.list)) {
    return Fail(error,
                "--svg DIR draws the graphs of a reading; leave out --trace, --check-resume and "
                "--list");
  }
  const bool picks = !o.sheets.empty() || !o.graphs.empty();
  if ((o.trace || o.checkResume || o.list) && (picks || !o.htmlFile.empty())) {
    return Fail(error,
                "--sheet, --graph and --html go with the document forms, not with --trace, "
                "--check-resume or --list");
  }
  if (o.checkResume && o.pause != 0) {
    return Fail(error, "--check-resume chooses its own pauses; leave out --pause");
  }
  if (!o.htmlFile.empty() && o.notebooks.size() > 1) {
    return Fail(error, "--html FILE takes one notebook");
  }
  const auto stdinCount = std::count(o.notebooks.begin(), o.notebooks.end(), "-");
  if (o.checkResume && stdinCount != 0) {
    return Fail(error, "--check-resume reads files by name, not standard input");
  }
  if (stdinCount > 1) {
    return Fail(error, "standard input (-) can be read once");
  }
  return true;
}

enum LongOnly {
  kFormat = 256,
  kOutput,
  kHtml,
  kSvg,
  kTrace,
  kColumns,
  kPause,
  kCheckResume,
  kStrict,
  kId,
  kLibrary,
  kSheet,
  kGraph,
  kValues,
  kEncoding,
  kList,
  kWide,
  kVersion
};

const struct option kLongOptions[] = {{"format", required_argument, nullptr, kFormat},
                                      {"output", required_argument, nullptr, kOutput},
                                      {"html", required_argument, nullptr, kHtml},
                                      {"svg", required_argument, nullptr, kSvg},
                                      {"trace", no_argument, nullptr, kTrace},
                                      {"columns", required_argument, nullptr, kColumns},
                                      {"pause", required_argument, nullptr, kPause},
                                      {"check-resume", no_argument, nullptr, kCheckResume},
                                      {"strict", no_argument, nullptr, kStrict},
                                      {"id", required_argument, nullptr, kId},
                                      {"library", required_argument, nullptr, kLibrary},
                                      {"sheet", required_argument, nullptr, kSheet},
                                      {"graph", required_argument, nullptr, kGraph},
                                      {"values", required_argument, nullptr, kValues},
                                      {"encoding", required_argument, nullptr, kEncoding},
                                      {"list", no_argument, nullptr, kList},
                                      {"wide", no_argument, nullptr, kWide},
                                      {"quiet", no_argument, nullptr, 'q'},
                                      {"verbose", no_argument, nullptr, 'v'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {nullptr, 0, nullptr, 0}};

bool ApplyNumberOption(int id, const std::string &value, Options *o, std::string *error) {
  if (id == kPause) {
    auto n = ParseNumber(value, UINT32_MAX);
    if (!n || *n == 0) {
      return Fail(error, "--pause takes a count of 1 or more, not '" + value + "'");
    }
    o->pause = *n;
    return true;
  }
  auto n = ParseNumber(value, 65535);
  if (!n) {
    return Fail(error, "--id takes a file id from 0 to 65535, not '" + value + "'");
  }
  o->fileId = static_cast<uint16_t>(*n);
  return true;
}

// Applies one option with its value; false with *error on a wrong value.
bool ApplyOption(int id, const std::string &value, Options *o, std::string *error) {
  switch (id) {
    case kFormat:
      if (FindStreamForm(value) == nullptr) {
        return Fail(error, "--format takes text, csv, json, cells or html, not '" + value + "'");
      }
      o->form = value;
      o->formGiven = true;
      return true;
    case kOutput:
      o->outputDir = value;
      return true;
    case kHtml:
      o->htmlFile = value;
      return true;
    case kSvg:
      o->svgDir = value;
      return true;
    case kColumns:
      return ParseColumns(value, o) ||
             Fail(error, "--columns takes A:B (letters, or 0-based numbers), not '" + value + "'");
    case kPause:
    case kId:
      return ApplyNumberOption(id, value, o, error);
    case kLibrary:
      o->library = value;
      return true;
    case kSheet:
    case kGraph:
      if (value.empty()) {
        return Fail(error,
                    std::string(id == kSheet ? "--sheet takes a sheet" : "--graph takes a graph") +
                        " name or number");
      }
      (id == kSheet ? o->sheets : o->graphs).push_back(value);
      return true;
    case kValues:
      if (value != "shown" && value != "raw") {
        return Fail(error, "--values takes shown or raw, not '" + value + "'");
      }
      o->values = value == "raw" ? ValueForm::kRaw : ValueForm::kShown;
      return true;
    case kEncoding:
      if (!CodePageKnown(value)) {
        return Fail(error,
                    "--encoding takes a code page that iconv knows (CP1252, CP437, CP850, "
                    "CP1250, ...), not '" +
                        value + "'");
      }
      o->encoding = value;
      return true;
    default:
      break;
  }
  bool *flag = id == kTrace         ? &o->trace
               : id == kCheckResume ? &o->checkResume
               : id == kStrict      ? &o->strict
               : id == kList        ? &o->list
               : id == kWide        ? &o->wide
               : id == 'q'          ? &o->quiet
               : id == 'v'          ? &o->verbose
               : id == 'h'          ? &o->help
                                    : &o->version;
  *flag = true;
  return true;
}

}  // namespace

bool ParseOptions(int argc, const char *const *argv, Options *o, std::string *error) {
  *o = Options{};
  // getopt_long permutes the array it is given: it gets a copy, after a
  // program name.
  std::vector<std::string> args(argv, argv + argc);
  std::string program = "qpwview";
  std::vector<char *> array{program.data()};
  for (std::string &a : args) {
    array.push_back(a.data());
  }
  array.push_back(nullptr);
  const int count = argc + 1;
  opterr = 0;
  optind = 0;  // the scan starts anew
  for (;;) {
    const int id = getopt_long(count, array.data(), ":qvh", kLongOptions, nullptr);
    if (id == -1) {
      break;
    }
    // On an error the scan has just stepped over the option as given.
    const std::string given = array[static_cast<size_t>(optind - 1)];
    const std::string name = given.substr(0, given.find('='));
    if (id == ':') {
      return Fail(error, name + " needs a value");
    }
    if (id == '?') {
      return Fail(error,
                  "unknown option " +
                      (optopt != 0 ? "-" + std::string(1, static_cast<char>(optopt)) : name));
    }
    if (!ApplyOption(id, optarg != nullptr ? optarg : "", o, error)) {
      return false;
    }
  }
  for (int i = optind; i < count; ++i) {
    o->notebooks.push_back(array[static_cast<size_t>(i)]);
  }
  return CheckCombination(*o, error);
}

const char *UsageText() {
  return "usage: qpwview [options] NOTEBOOK...\n"
         "Shows notebooks of \"Quattro Pro for Windows\" (version 0x1001 or 0x1002),\n"
         "each in turn; - reads one from standard input.\n"
         "\n"
         "  (no option)          every sheet as an aligned text table; graphs listed\n"
         "  --format FORM        text, csv, json, cells or html on stdout (cells: JSON\n"
         "                       Lines, one object for each non-blank cell)\n"
         "  --output DIR         with --format csv: every sheet as DIR/sheet-NN.csv\n"
         "                       (several notebooks: DIR/NAME/sheet-NN.csv)\n"
         "  --html FILE          also write the HTML page to FILE\n"
         "  --svg DIR            also write each graph as DIR/graph-NN.svg (NN from 01;\n"
         "                       several notebooks: DIR/NAME/graph-NN.svg)\n"
         "  --sheet NAME|N       only the sheet of that name, or the Nth sheet (from 1);\n"
         "                       may be given more than once\n"
         "  --graph NAME|N       only that graph section, the same way (with --sheet:\n"
         "                       both; without either, every section)\n"
         "  --list               the sections of each notebook and nothing else\n"
         "  --wide               text: every column as wide as its widest text (a long\n"
         "                       label otherwise runs over the empty cells beside it)\n"
         "  --values shown|raw   text and CSV: the shown texts (default), or the values\n"
         "                       as data: numbers in their shortest exact form, dates\n"
         "                       and times in ISO 8601 (JSON and cells carry both)\n"
         "  --encoding NAME      the code page of the notebook's text, any that iconv\n"
         "                       knows (default WINDOWS-1252; CP437, CP850, CP1250...)\n"
         "  -q, --quiet          no notes on stderr, errors only\n"
         "  -v, --verbose        a line on stderr for each notebook: sections, cells,\n"
         "                       bytes, time\n"
         "  --trace              every host routine call as JSON Lines on stdout\n"
         "  --columns A:B        the columns to ask for (letters, or 0-based numbers; up\n"
         "                       to IV, or 65535 with --trace and --check-resume)\n"
         "  --pause N            answer every Nth cell break with 1 (chunked reading)\n"
         "  --check-resume       check that reading resumes identically from saved\n"
         "                       positions all over the notebook\n"
         "  --strict             refuse a notebook that was cut short (exit 2) instead\n"
         "                       of writing what could be read of it (exit 6)\n"
         "  --id N               open as file id N (default: 1420 for version 0x1001,\n"
         "                       1429 for 0x1002)\n"
         "  --library PATH       the filter library to load (default: libqpwfilter.so.1\n"
         "                       beside the program, then in ../lib)\n"
         "  -h, --help, --version\n"
         "\n"
         "Exit status: 0 done; 1 usage error; 2 the file cannot be opened or read as a\n"
         "notebook; 3 the library refused or failed on the notebook; 4 the library\n"
         "cannot be loaded; 5 --check-resume found a difference; 6 the notebook ends\n"
         "early (incomplete: the output holds what could be read). With several\n"
         "notebooks, the worst of all: the highest, 6 below every other failure.\n";
}

}  // namespace qpwhost
