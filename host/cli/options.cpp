#include "host/cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "host/show/shown_name.h"
#include "host/write/png_output.h"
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

// The scale of --png-scale: a number from 0.25 to 8.
std::optional<double> ParseScale(const std::string &text) {
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  char *end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  if (*end != 0 || !(scale >= kMinPngScale && scale <= kMaxPngScale)) {
    return std::nullopt;
  }
  return scale;
}

// The option of a form, with what it names: "--svg DIR".
std::string OptionOf(const OutputForm &f) {
  return std::string(f.option) + (f.place == FormPlace::kFolder ? " DIR" : " FILE");
}

// The options of the forms that pass `pick`, joined by `word`: "--png DIR or
// --xlsx FILE".
std::string OptionList(bool (*pick)(const OutputForm &), const char *word) {
  std::string list;
  for (const OutputForm &f : OutputForms()) {
    if (f.option != nullptr && pick(f)) {
      list += (list.empty() ? "" : std::string(" ") + word + " ") + OptionOf(f);
    }
  }
  return list;
}

bool Scaled(const OutputForm &f) {
  return f.scaled;
}

bool OnStdout(const OutputForm &f) {
  return f.onStdout;
}

bool InFolderOnStdout(const OutputForm &f) {
  return f.onStdout && f.folder != nullptr;
}

// The checks of the forms written besides stdout.
bool CheckOutputs(const Options &o, std::string *error) {
  const bool reading = !o.trace && !o.checkResume && !o.list;
  bool scaled = false;
  for (const FormOutput &out : o.outputs) {
    const OutputForm &f = *out.form;
    if (!FormBuilt(f)) {
      return Fail(error, std::string(f.option) +
                             " is not available: this qpwview was built without " + f.needs +
                             " (install them and build again)");
    }
    scaled = scaled || f.scaled;
    if (!reading) {
      return Fail(error, OptionOf(f) +
                             " writes what a reading shows; leave out --trace, --check-resume "
                             "and --list");
    }
    if (f.dashIsStdout && out.path == "-" && o.formGiven) {
      return Fail(error,
                  std::string(f.option) + " - writes " + f.what + " to stdout; leave out --format");
    }
    if (f.place == FormPlace::kFile && o.notebooks.size() > 1 && out.path.back() != '/') {
      return Fail(error, OptionOf(f) +
                             " takes one notebook (a folder ending in / takes one a "
                             "notebook)");
    }
  }
  const bool workbook = std::any_of(o.outputs.begin(), o.outputs.end(), [](const FormOutput &out) {
    return std::string(out.form->name) == "xlsx";
  });
  if (o.xlsxGraphsGiven && !workbook) {
    return Fail(error, "--xlsx-graphs goes with --xlsx FILE");
  }
  if (o.pngScaleGiven && !scaled) {
    return Fail(error, "--png-scale goes with " + OptionList(Scaled, "or"));
  }
  if (!o.outputDir.empty() && (o.form->folder == nullptr || !o.formGiven)) {
    return Fail(error, "--output DIR goes with --format " + FormList(InFolderOnStdout));
  }
  if (o.escapeFormulas && (std::string(o.form->name) != "csv" || !o.formGiven)) {
    return Fail(error, "--escape-formulas goes with --format csv");
  }
  return true;
}

bool CheckCombination(const Options &o, std::string *error) {
  if (o.help || o.version) {
    return true;
  }
  if (!CheckOutputs(o, error)) {
    return false;
  }
  if (o.notebooks.empty()) {
    return Fail(error, "no notebook given");
  }
  if ((o.recursive || o.follow || !o.include.empty() || !o.exclude.empty() || o.partCount != 0 ||
       !o.report.empty()) &&
      (o.trace || o.checkResume)) {
    return Fail(error,
                "-r, -L, --include, --exclude, --part and --report convert notebooks; leave out "
                "--trace and --check-resume");
  }
  if ((o.follow || !o.include.empty() || !o.exclude.empty()) && !o.recursive) {
    return Fail(error, "-L, --include and --exclude go with -r (folders walked)");
  }
  if (o.partCount != 0 && o.report.empty()) {
    return Fail(error, "--part K/N writes its notebooks' manifest lines to --report FILE");
  }
  if (o.form->firstSheetOnly && o.outputDir.empty() && o.sheets.size() > 1 && !o.list) {
    return Fail(error, std::string("--format ") + o.form->name +
                           " writes one sheet to stdout; --output DIR writes each sheet that "
                           "--sheet picks");
  }
  if (o.withFile && std::string(o.form->name) != "cells") {
    return Fail(error, "--with-file goes with --format cells");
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
  const bool picks = !o.sheets.empty() || !o.graphs.empty();
  if ((o.trace || o.checkResume || o.list) && picks) {
    return Fail(error,
                "--sheet and --graph go with the document forms, not with --trace, "
                "--check-resume or --list");
  }
  if (o.checkResume && o.pause != 0) {
    return Fail(error, "--check-resume chooses its own pauses; leave out --pause");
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
  kPngScale,
  kXlsxGraphs,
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
  kInclude,
  kExclude,
  kReport,
  kWithFile,
  kPart,
  kEscapeFormulas,
  kMaxInput,
  kVersion,
  kFormOption  // + the form's index in the forms table
};

// The options: those of the forms' table after the others.
std::vector<struct option> LongOptions() {
  std::vector<struct option> options = {{"format", required_argument, nullptr, kFormat},
                                        {"output", required_argument, nullptr, kOutput},
                                        {"png-scale", required_argument, nullptr, kPngScale},
                                        {"xlsx-graphs", required_argument, nullptr, kXlsxGraphs},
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
                                        {"recursive", no_argument, nullptr, 'r'},
                                        {"follow", no_argument, nullptr, 'L'},
                                        {"include", required_argument, nullptr, kInclude},
                                        {"exclude", required_argument, nullptr, kExclude},
                                        {"report", required_argument, nullptr, kReport},
                                        {"jobs", required_argument, nullptr, 'j'},
                                        {"with-file", no_argument, nullptr, kWithFile},
                                        {"part", required_argument, nullptr, kPart},
                                        {"escape-formulas", no_argument, nullptr, kEscapeFormulas},
                                        {"max-input", required_argument, nullptr, kMaxInput},
                                        {"quiet", no_argument, nullptr, 'q'},
                                        {"verbose", no_argument, nullptr, 'v'},
                                        {"help", no_argument, nullptr, 'h'},
                                        {"version", no_argument, nullptr, kVersion}};
  const std::vector<OutputForm> &forms = OutputForms();
  for (size_t i = 0; i < forms.size(); ++i) {
    if (forms[i].option != nullptr) {
      options.push_back(
          {forms[i].option + 2, required_argument, nullptr, kFormOption + static_cast<int>(i)});
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// The option of form number `index` in the table, with its value.
bool ApplyFormOption(size_t index, const std::string &value, Options *o, std::string *error) {
  const OutputForm &f = OutputForms()[index];
  if (value.empty()) {
    return Fail(error, std::string(f.option) + " takes a " +
                           (f.place == FormPlace::kFolder ? "folder" : "file") + " name" +
                           (f.dashIsStdout ? ", or - for stdout" : ""));
  }
  // Given again, the last one holds; the outputs stay in the table's order.
  auto at = std::find_if(o->outputs.begin(), o->outputs.end(),
                         [&f](const FormOutput &out) { return out.form == &f; });
  if (at != o->outputs.end()) {
    at->path = value;
    return true;
  }
  at = std::find_if(o->outputs.begin(), o->outputs.end(),
                    [&f](const FormOutput &out) { return out.form > &f; });
  o->outputs.insert(at, FormOutput{&f, value});
  return true;
}

// The largest count of jobs: more threads than this help no machine.
constexpr uint32_t kMaxJobs = 1024;

bool ApplyNumberOption(int id, const std::string &value, Options *o, std::string *error) {
  if (id == 'j') {
    auto n = ParseNumber(value, kMaxJobs);
    if (!n || *n == 0) {
      return Fail(error, "--jobs takes a count from 1 to 1024, not '" + value + "'");
    }
    o->jobs = *n;
    return true;
  }
  if (id == kPart) {
    const size_t slash = value.find('/');
    auto k = ParseNumber(value.substr(0, slash), UINT32_MAX);
    auto n = slash == std::string::npos ? std::nullopt
                                        : ParseNumber(value.substr(slash + 1), UINT32_MAX);
    if (!k || !n || *k == 0 || *k > *n) {
      return Fail(error, "--part takes K/N, K from 1 to N, not '" + value + "'");
    }
    o->part = *k;
    o->partCount = *n;
    return true;
  }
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
    case kFormat: {
      const OutputForm *form = FindForm(value);
      if (form == nullptr || !form->onStdout) {
        return Fail(error, "--format takes " + FormList(OnStdout) + ", not '" + value + "'");
      }
      o->form = form;
      o->formGiven = true;
      return true;
    }
    case kOutput:
      o->outputDir = value;
      return true;
    case kPngScale: {
      const auto scale = ParseScale(value);
      if (!scale) {
        return Fail(error, "--png-scale takes a number from 0.25 to 8, not '" + value + "'");
      }
      o->pngScale = *scale;
      o->pngScaleGiven = true;
      return true;
    }
    case kXlsxGraphs:
      if (value == "chart" || value == "picture" || value == "both") {
        o->xlsxGraphs = value == "chart"     ? XlsxGraphs::kChart
                        : value == "picture" ? XlsxGraphs::kPicture
                                             : XlsxGraphs::kBoth;
        o->xlsxGraphsGiven = true;
        return true;
      }
      return Fail(error, "--xlsx-graphs takes chart, picture or both, not '" + value + "'");
    case kColumns:
      return ParseColumns(value, o) ||
             Fail(error, "--columns takes A:B (letters, or 0-based numbers), not '" + value + "'");
    case kPause:
    case kId:
    case kPart:
    case 'j':
      return ApplyNumberOption(id, value, o, error);
    case kInclude:
    case kExclude:
      if (value.empty()) {
        return Fail(error, std::string(id == kInclude ? "--include" : "--exclude") +
                               " takes a glob of file names");
      }
      (id == kInclude ? o->include : o->exclude).push_back(value);
      return true;
    case kReport:
      if (value.empty()) {
        return Fail(error, "--report takes a file name");
      }
      o->report = value;
      return true;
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
    case kMaxInput:
      if (!ParseByteCount(value, &o->maxInput) || o->maxInput == 0) {
        return Fail(error, "--max-input takes a byte count (with K, M or G after it), not '" +
                               ShownName(value) + "'");
      }
      return true;
    default:
      break;
  }
  if (id >= kFormOption) {
    return ApplyFormOption(static_cast<size_t>(id - kFormOption), value, o, error);
  }
  bool *flag = id == kTrace            ? &o->trace
               : id == kCheckResume    ? &o->checkResume
               : id == kStrict         ? &o->strict
               : id == kList           ? &o->list
               : id == kWide           ? &o->wide
               : id == kEscapeFormulas ? &o->escapeFormulas
               : id == 'r'             ? &o->recursive
               : id == 'L'             ? &o->follow
               : id == kWithFile       ? &o->withFile
               : id == 'q'             ? &o->quiet
               : id == 'v'             ? &o->verbose
               : id == 'h'             ? &o->help
                                       : &o->version;
  *flag = true;
  return true;
}

// What getopt found wrong with an option, named as given: a value to an
// option that takes none, an abbreviation of several (with them all, as
// getopt lists them), or no option at all.
std::string UnknownOption(const std::string &given, int optopt,
                          const std::vector<struct option> &options) {
  const bool isLong = given.compare(0, 2, "--") == 0;
  if (!isLong) {
    return "unknown option -" + ShownName(std::string(1, static_cast<char>(optopt)));
  }
  const std::string name = given.substr(2, given.find('=') - 2);
  if (optopt != 0 && given.find('=') != std::string::npos) {
    return "--" + ShownName(name) + " takes no value (given as '" + ShownName(given) + "')";
  }
  std::string candidates;
  size_t count = 0;
  for (const struct option &o : options) {
    if (o.name != nullptr && !name.empty() &&
        std::string(o.name).compare(0, name.size(), name) == 0) {
      candidates += std::string(" '--") + o.name + "'";
      ++count;
    }
  }
  if (count > 1) {
    return "option '--" + ShownName(name) + "' is ambiguous; possibilities:" + candidates;
  }
  return "unknown option " + ShownName(given.substr(0, given.find('=')));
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
  const std::vector<struct option> longOptions = LongOptions();
  opterr = 0;
  optind = 0;  // the scan starts anew
  for (;;) {
    const int id = getopt_long(count, array.data(), ":qvhrLj:", longOptions.data(), nullptr);
    if (id == -1) {
      break;
    }
    // On an error the scan has just stepped over the option as given.
    const std::string given = array[static_cast<size_t>(optind - 1)];
    const std::string name = given.substr(0, given.find('='));
    if (id == ':') {
      return Fail(error, ShownName(name) + " needs a value");
    }
    if (id == '?') {
      return Fail(error, UnknownOption(given, optopt, longOptions));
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

namespace {

// One entry of the usage text: the option, then its help from column 23,
// each "\n" of it a line indented to that column.
std::string UsageEntry(const std::string &option, const std::string &help) {
  std::string entry = "  " + option;
  entry += option.size() < 20 ? std::string(21 - option.size(), ' ') : "\n" + std::string(23, ' ');
  for (char c : help) {
    entry += c == '\n' ? "\n" + std::string(23, ' ') : std::string(1, c);
  }
  return entry + "\n";
}

// The usage of the forms' options: --format, --output and each form's own.
std::string FormsUsage() {
  std::string format = FormList(OnStdout) + " on stdout";
  for (const OutputForm &f : OutputForms()) {
    if (f.onStdout && f.note[0] != 0) {
      format += std::string(" (") + f.note + ")";
    }
  }
  std::string text = UsageEntry("--format FORM", format);
  for (const OutputForm &f : OutputForms()) {
    if (InFolderOnStdout(f)) {
      text += UsageEntry("--output DIR", std::string("with --format ") + f.name + ": " + f.help);
    }
  }
  // --png-scale after the first form it scales.
  bool scaleShown = false;
  for (const OutputForm &f : OutputForms()) {
    if (f.option != nullptr) {
      text += UsageEntry(OptionOf(f), f.help);
    }
    if (std::string(f.name) == "xlsx") {
      text += UsageEntry("--xlsx-graphs WHAT",
                         "chart, picture or both (default): what a graph's\nworksheet holds; a "
                         "chart refers to the cells it plots");
    }
    if (f.scaled && !scaleShown) {
      text += UsageEntry("--png-scale N",
                         "the PNG pictures at N times their nominal size (0.25 to\n8; default "
                         "2), in " +
                             OptionList(Scaled, "and"));
      scaleShown = true;
    }
  }
  return text;
}

}  // namespace

bool DrawsPictures(const Options &o) {
  return std::any_of(o.outputs.begin(), o.outputs.end(),
                     [](const FormOutput &out) { return out.form->draws; });
}

std::string UsageText() {
  return std::string(
             "usage: qpwview [options] NOTEBOOK...\n"
             "Shows notebooks of \"Quattro Pro for Windows\" (version 0x1001 or 0x1002),\n"
             "each in turn; - reads one from standard input.\n"
             "\n"
             "  (no option)          every sheet as an aligned text table; graphs listed\n") +
         FormsUsage() +
         "  --sheet NAME|N       only the sheet of that name, or the Nth sheet (from 1);\n"
         "                       may be given more than once; name:NAME takes a name\n"
         "                       as it stands (name:1990)\n"
         "  -r, --recursive      every file below the folders named; each notebook's\n"
         "                       files in DIR/PATH/ of --output and the forms' DIR,\n"
         "                       PATH its path below the folder (or its file name)\n"
         "                       without the extension; DIR/manifest.jsonl lists them\n"
         "  -L, --follow         with -r: follow symbolic links\n"
         "  --include GLOB       with -r: only files whose name matches (may repeat)\n"
         "  --exclude GLOB       with -r: no file or folder whose name matches\n"
         "  -j, --jobs N         N notebooks side by side (default: one a processor),\n"
         "                       the output as of one after the other\n"
         "  --report FILE        the run's manifest (JSON Lines) also in FILE\n"
         "  --part K/N           only the notebooks K, K+N, K+2N... of the run, in its\n"
         "                       layout, their manifest lines in --report FILE\n"
         "  --with-file          cells: every line names its notebook (as with several)\n"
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
         "  --escape-formulas    CSV: a field that starts with =, @, tab or CR, or a label\n"
         "                       that starts with + or -, gets a ' before it, so that a\n"
         "                       spreadsheet program shows it instead of running it\n"
         "  --max-input N        standard input may hold at most N bytes (K, M or G after\n"
         "                       N: times 1024, 1024^2, 1024^3; default 2G less a byte)\n"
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
