/*
 * Turns the text of one option's value into a field of Options, or into a message that says what
 * the option takes. ParseOptions calls ApplyOption for each option in the order typed, so a
 * single-valued option given twice keeps its last value, while sheets, graphs and globs add up.
 * The parsers return nothing on a wrong text, and their callers word the error. Only the value
 * itself is judged here; whether options go together is left to CheckCombination, which relies on
 * the "Given" flags set here.
 */
#include "host/cli/option_values.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "host/cli/form_options.h"
#include "host/cli/option_error.h"
#include "host/cli/option_table.h"
#include "host/show/shown_name.h"
#include "host/write/forms.h"
#include "host/write/png_output.h"

namespace qpwhost {

namespace {

// Answers to question 1 are two 16-bit halves.
constexpr uint32_t kMaxColumnAnswer = 65535;

// Takes plain decimal digits only: a sign, a space or a letter anywhere refuses the whole text.
std::optional<uint32_t> ParseNumber(const std::string &text, uint32_t max) {
  // Ten digits are enough for 4294967295, the largest 32-bit number, and keep the sum below far
  // from overflowing its 64 bits. Leading zeros count towards the ten.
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

// The first character decides: a digit makes the whole text a number, so "1A" is refused, and
// anything else is read as letters.
std::optional<uint32_t> ParseColumn(const std::string &text) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    return ParseNumber(text, kMaxColumnAnswer);
  }
  // Four letters at most, so n stays below half a million and cannot overflow.
  if (text.empty() || text.size() > 4) {
    return std::nullopt;
  }
  // Letters count in base 26 with A as 1, not 0, so that A and AA differ. IV is 9 * 26 + 22 = 256,
  // and taking 1 off gives column 255.
  uint32_t n = 0;
  for (char c : text) {
    int upper = std::toupper(static_cast<unsigned char>(c));
    if (upper < 'A' || upper > 'Z') {
      return std::nullopt;
    }
    n = n * 26 + static_cast<uint32_t>(upper - 'A' + 1);
  }
  // Each letter adds at least 1 and the text is not empty, so n - 1 cannot wrap below zero.
  if (n - 1 > kMaxColumnAnswer) {
    return std::nullopt;
  }
  return n - 1;
}

namespace {

// Splits at the first colon and needs a column on both sides: "A:" fails on the empty end, "A:B:C"
// on the colon left in "B:C". The order of the two is not looked at here, and *o changes only when
// both have parsed.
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

// The scale of --png-scale: a number from 0.25 to 8.
std::optional<double> ParseScale(const std::string &text) {
  // With only digits and dots let in, strtod never sees the signs, exponents, hex, "inf" or "nan"
  // that it would otherwise accept.
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  char *end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  // strtod stops at what it cannot use, so "1.2.3" leaves ".3" and a lone "." is left whole; both
  // are refused here.
  if (*end != 0 || !(scale >= kMinPngScale && scale <= kMaxPngScale)) {
    return std::nullopt;
  }
  return scale;
}

// The option of form number `index` in the table, with its value.
bool ApplyFormOption(size_t index, const std::string &value, Options *o, std::string *error) {
  // Kept by reference, since the outputs store this address and are matched by it; a copy of the
  // form would match nothing.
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
  // Finds the first output whose form comes later in the table; the forms lie in one array, so
  // their addresses compare like their indexes. With forms 1 and 4 already given, form 2 goes in
  // before 4. Where none comes later, at is the end and insert appends.
  at = std::find_if(o->outputs.begin(), o->outputs.end(),
                    [&f](const FormOutput &out) { return out.form > &f; });
  o->outputs.insert(at, FormOutput{&f, value});
  return true;
}

// The largest count of jobs: more threads than this help no machine.
constexpr uint32_t kMaxJobs = 1024;

// Serves -j, --part, --pause and --id; the last has no test of its own, so another id sent here
// would be taken for --id.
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
    // Without a slash, substr takes the whole text and n stays empty, so "3" is refused. "2/5"
    // gives K 2 and N 5.
    auto k = ParseNumber(value.substr(0, slash), UINT32_MAX);
    auto n = slash == std::string::npos ? std::nullopt
                                        : ParseNumber(value.substr(slash + 1), UINT32_MAX);
    // K is at least 1 and at most N, so N cannot be 0, the value that stands for no --part.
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

}  // namespace

// Expects ids from LongOptions or the short letters. A false return has set *error, and
// ParseOptions then stops at once.
bool ApplyOption(int id, const std::string &value, Options *o, std::string *error) {
  switch (id) {
    case kFormat: {
      const OutputForm *form = FindForm(value);
      // A name can be a known form and still be refused, as some forms are written only by their
      // own option.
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
      // pngScaleGiven is set along with the scale, so that CheckCombination can refuse --png-scale
      // where nothing scaled is written, even if the default was typed.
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
      // ParseColumns returns true or false without a message; the right side runs only on false
      // and supplies it.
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
      // Checked while parsing, so an unknown code page is a usage error and not a failure in the
      // middle of a run.
      if (!CodePageKnown(value)) {
        return Fail(error,
                    "--encoding takes a code page that iconv knows (CP1252, CP437, CP850, "
                    "CP1250, ...), not '" +
                        value + "'");
      }
      o->encoding = value;
      return true;
    case kMaxInput:
      // The count is written straight into maxInput, so a zero can only be looked for after the
      // parse.
      if (!ParseByteCount(value, &o->maxInput) || o->maxInput == 0) {
        return Fail(error, "--max-input takes a byte count (with K, M or G after it), not '" +
                               ShownName(value) + "'");
      }
      return true;
    default:
      break;
  }
  // The form options have no case labels, as their number depends on the table; they are the ids
  // from kFormOption up.
  if (id >= kFormOption) {
    return ApplyFormOption(static_cast<size_t>(id - kFormOption), value, o, error);
  }
  // What is left are the switches without a value. The last branch takes any id not named before
  // it, so a new switch needs its own line here or it would turn on --version.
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

}  // namespace qpwhost
