#include "host/cli/options.h"

#include <cctype>
#include <cstdlib>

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
  return true;
}

// The value of an option that takes one: "--name=value" or "--name value".
bool TakeValue(const std::string &arg, const std::string &name, int argc, const char *const *argv,
               int *i, std::string *value, bool *matched) {
  if (arg == name) {
    *matched = true;
    if (*i + 1 >= argc) {
      return false;
    }
    *value = argv[++*i];
    return true;
  }
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    *matched = true;
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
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

// The forms a build may lack, and what it was built without.
bool CheckBuilt(const Options &o, std::string *error) {
#ifndef QPW_HAVE_XLSX
  if (!o.xlsxFile.empty()) {
    return Fail(error,
                "--xlsx is not available: this qpwview was built without libxlsxwriter or "
                "librsvg (install them and build again)");
  }
#endif
#ifndef QPW_HAVE_PNG
  if (!o.pngDir.empty()) {
    return Fail(error,
                "--png is not available: this qpwview was built without librsvg and cairo "
                "(install them and build again)");
  }
#endif
  (void)o;
  (void)error;
  return true;
}

bool CheckCombination(const Options &o, std::string *error) {
  if (o.help || o.version) {
    return true;
  }
  if (!CheckBuilt(o, error)) {
    return false;
  }
  if (o.pngScaleGiven && o.pngDir.empty() && o.xlsxFile.empty()) {
    return Fail(error, "--png-scale goes with --png DIR or --xlsx FILE");
  }
  if ((!o.pngDir.empty() || !o.xlsxFile.empty()) && (o.trace || o.checkResume)) {
    return Fail(error,
                "--png and --xlsx write what a reading shows; leave out --trace and "
                "--check-resume");
  }
  if (o.xlsxFile == "-" && o.formGiven) {
    return Fail(error, "--xlsx - writes the workbook to stdout; leave out --format");
  }
  if (o.notebook.empty()) {
    return Fail(error, "no notebook given");
  }
  int stdoutForms = (o.trace ? 1 : 0) + (o.checkResume ? 1 : 0) + (o.formGiven ? 1 : 0);
  if (stdoutForms > 1) {
    return Fail(error,
                "--trace, --check-resume and --format each choose what goes to stdout; "
                "give one of them");
  }
  if (!o.outputDir.empty() && (o.form != "csv" || !o.formGiven)) {
    return Fail(error, "--output DIR goes with --format csv");
  }
  if (!o.svgDir.empty() && (o.trace || o.checkResume)) {
    return Fail(error,
                "--svg DIR draws the graphs of a reading; leave out --trace and --check-resume");
  }
  if ((o.trace || o.checkResume) && (!o.sheet.empty() || !o.htmlFile.empty())) {
    return Fail(error,
                "--sheet and --html go with the document forms, not with --trace or "
                "--check-resume");
  }
  if (o.checkResume && o.pause != 0) {
    return Fail(error, "--check-resume chooses its own pauses; leave out --pause");
  }
  return true;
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

bool ParseOptions(int argc, const char *const *argv, Options *o, std::string *error) {
  *o = Options{};
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool matched = false;
    if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else if (arg == "--version") {
      o->version = true;
    } else if (arg == "--trace") {
      o->trace = true;
    } else if (arg == "--check-resume") {
      o->checkResume = true;
    } else if (arg == "--strict") {
      o->strict = true;
    } else if (TakeValue(arg, "--format", argc, argv, &i, &value, &matched)) {
      if (FindStreamForm(value) == nullptr) {
        return Fail(error, "--format takes text, csv, json, cells or html, not '" + value + "'");
      }
      o->form = value;
      o->formGiven = true;
    } else if (TakeValue(arg, "--output", argc, argv, &i, &value, &matched)) {
      o->outputDir = value;
    } else if (TakeValue(arg, "--html", argc, argv, &i, &value, &matched)) {
      o->htmlFile = value;
    } else if (TakeValue(arg, "--svg", argc, argv, &i, &value, &matched)) {
      o->svgDir = value;
    } else if (TakeValue(arg, "--png", argc, argv, &i, &value, &matched)) {
      o->pngDir = value;
    } else if (TakeValue(arg, "--png-scale", argc, argv, &i, &value, &matched)) {
      auto scale = ParseScale(value);
      if (!scale) {
        return Fail(error, "--png-scale takes a number from 0.25 to 8, not '" + value + "'");
      }
      o->pngScale = *scale;
      o->pngScaleGiven = true;
    } else if (TakeValue(arg, "--xlsx", argc, argv, &i, &value, &matched)) {
      if (value.empty()) {
        return Fail(error, "--xlsx takes a file name, or - for stdout");
      }
      o->xlsxFile = value;
    } else if (TakeValue(arg, "--columns", argc, argv, &i, &value, &matched)) {
      if (!ParseColumns(value, o)) {
        return Fail(error, "--columns takes A:B (letters, or 0-based numbers up to 65535), not '" +
                               value + "'");
      }
    } else if (TakeValue(arg, "--pause", argc, argv, &i, &value, &matched)) {
      auto n = ParseNumber(value, UINT32_MAX);
      if (!n || *n == 0) {
        return Fail(error, "--pause takes a count of 1 or more, not '" + value + "'");
      }
      o->pause = *n;
    } else if (TakeValue(arg, "--id", argc, argv, &i, &value, &matched)) {
      auto n = ParseNumber(value, 65535);
      if (!n) {
        return Fail(error, "--id takes a file id from 0 to 65535, not '" + value + "'");
      }
      o->fileId = static_cast<uint16_t>(*n);
    } else if (TakeValue(arg, "--library", argc, argv, &i, &value, &matched)) {
      o->library = value;
    } else if (TakeValue(arg, "--sheet", argc, argv, &i, &value, &matched)) {
      if (value.empty()) {
        return Fail(error, "--sheet takes a sheet name or number");
      }
      o->sheet = value;
    } else if (matched) {
      return Fail(error, arg + " needs a value");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail(error, "unknown option " + arg);
    } else if (!o->notebook.empty()) {
      return Fail(error, "more than one notebook given");
    } else {
      o->notebook = arg;
    }
  }
  return CheckCombination(*o, error);
}

const char *UsageText() {
  return "usage: qpwview [options] NOTEBOOK\n"
         "Shows a notebook of \"Quattro Pro for Windows\" (version 0x1001 or 0x1002).\n"
         "\n"
         "  (no option)          every sheet as an aligned text table; graphs listed\n"
         "  --format FORM        text, csv, json, cells or html on stdout (cells: JSON\n"
         "                       Lines, one object for each non-blank cell)\n"
         "  --output DIR         with --format csv: every sheet as DIR/sheet-NN.csv\n"
         "  --html FILE          also write the HTML page to FILE\n"
         "  --svg DIR            also write each graph as DIR/graph-NN.svg (NN from 01)\n"
         "  --png DIR            also write each graph as DIR/graph-NN.png\n"
         "  --png-scale N        the PNG pictures at N times their nominal size (0.25 to\n"
         "                       8; default 2), in --png DIR and --xlsx FILE\n"
         "  --xlsx FILE          also write the notebook as an xlsx workbook (- for\n"
         "                       stdout): a worksheet for each sheet, numbers with their\n"
         "                       number formats, dates as dates, formulas as their\n"
         "                       results; a worksheet with the picture of each graph\n"
         "  --sheet NAME|N       only the sheet of that name, or the Nth sheet (from 1)\n"
         "  --trace              every host routine call as JSON Lines on stdout\n"
         "  --columns A:B        the columns to ask for (letters, or 0-based numbers)\n"
         "  --pause N            answer every Nth cell break with 1 (chunked reading)\n"
         "  --check-resume       check that reading resumes identically from saved\n"
         "                       positions all over the notebook\n"
         "  --strict             refuse a notebook that was cut short (exit 2) instead\n"
         "                       of writing what could be read of it (exit 6)\n"
         "  --id N               open as file id N (default: 1420 for version 0x1001,\n"
         "                       1429 for 0x1002)\n"
         "  --library PATH       the filter library to load (default: libqpwfilter.so.1\n"
         "                       beside the program, then in ../lib)\n"
         "  --help, --version\n"
         "\n"
         "Exit status: 0 done; 1 usage error; 2 the file cannot be opened or read as a\n"
         "notebook; 3 the library refused or failed on the notebook; 4 the library\n"
         "cannot be loaded; 5 --check-resume found a difference; 6 the notebook ends\n"
         "early (incomplete: the output holds what could be read).\n";
}

}  // namespace qpwhost
