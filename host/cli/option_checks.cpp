/*
 * Decides whether options that each parsed well also go together, and words the refusal where they
 * do not. ParseOptions calls CheckCombination once, after the last option and notebook name are
 * in. The forms written besides stdout are checked first, then the notebooks, the columns and what
 * goes to stdout. The first conflict found ends the checks, so their order settles which cause the
 * user reads. Several checks look at a "Given" flag and not at the value, since a default cannot
 * be told from the same value typed.
 */
#include "host/cli/option_checks.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/cli/form_options.h"
#include "host/cli/option_error.h"
#include "host/write/forms.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

// stat follows links, so a link to a folder counts as a folder. A path that is not there yet does
// not, which is why the caller also accepts a trailing slash.
bool IsFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The last column of a sheet (IV).
constexpr uint32_t kLastSheetColumn = 255;

// The checks of the forms written besides stdout.
bool CheckOutputs(const Options &o, std::string *error) {
  const bool reading = !o.trace && !o.checkResume && !o.list;
  bool scaled = false;
  for (const FormOutput &out : o.outputs) {
    const OutputForm &f = *out.form;
    // Asked first, so that a form this build lacks is reported as missing and not as a wrong
    // combination.
    if (!FormBuilt(f)) {
      return Fail(error, std::string(f.option) +
                             " is not available: this qpwview was built without " + f.needs +
                             " (install them and build again)");
    }
    // Gathered over all the outputs, for the --png-scale check after the loop.
    scaled = scaled || f.scaled;
    if (!reading) {
      return Fail(error, OptionOf(f) +
                             " writes what a reading shows; leave out --trace, --check-resume "
                             "and --list");
    }
    // o.form points at a form even without --format, so formGiven has to tell whether stdout is
    // already taken.
    if (f.dashIsStdout && out.path == "-" && o.formGiven) {
      return Fail(error,
                  std::string(f.option) + " - writes " + f.what + " to stdout; leave out --format");
    }
    // back() needs a path that is not empty; ApplyFormOption refuses empty ones before they get
    // here.
    if (f.place == FormPlace::kFile && o.notebooks.size() > 1 && out.path.back() != '/' &&
        !IsFolder(out.path)) {
      return Fail(error, OptionOf(f) +
                             " takes one notebook (a folder, existing or ending in /, takes one "
                             "a notebook)");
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
  // Both halves are needed: the form must have a way to be written as a folder, and it must have
  // been asked for, not just be the default.
  if (!o.outputDir.empty() && (o.form->folder == nullptr || !o.formGiven)) {
    return Fail(error, "--output DIR goes with --format " + FormList(InFolderOnStdout));
  }
  if (o.escapeFormulas && (std::string(o.form->name) != "csv" || !o.formGiven)) {
    return Fail(error, "--escape-formulas goes with --format csv");
  }
  return true;
}

}  // namespace

bool CheckCombination(const Options &o, std::string *error) {
  // Help and version pass whatever else was given, even with no notebook. A wrong value still
  // fails, since ApplyOption has refused it by then.
  if (o.help || o.version) {
    return true;
  }
  if (!CheckOutputs(o, error)) {
    return false;
  }
  if (o.notebooks.empty()) {
    return Fail(error, "no notebook given");
  }
  // --list is not among the conflicts, so it may go with -r. ApplyNumberOption never stores a
  // partCount of 0, so 0 means that --part was not given.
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
  // One --sheet passes, two need --output DIR. --list is exempt because a later check refuses it
  // together with --sheet and names that conflict.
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
    // ParseColumn lets numbers up to 65535 through, so the sheet's limit is kept here: A:IV
    // becomes 0 to 255 and passes, A:IW ends at 256 and is refused.
    if (o.firstColumn > kLastSheetColumn || o.lastColumn > kLastSheetColumn) {
      return Fail(error, "--columns: a sheet's columns end at IV (255)");
    }
    // A:A is a single column and passes; C:A becomes 2 and 0 and is refused.
    if (o.lastColumn < o.firstColumn) {
      return Fail(error, "--columns: the range ends before it starts");
    }
  }
  if (o.quiet && o.verbose) {
    return Fail(error, "give --quiet or --verbose, not both");
  }
  // Counts the options that claim stdout; with none of them the default form goes there.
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
  // A pause of 0 stands for no --pause, as ApplyNumberOption refuses a typed 0.
  if (o.checkResume && o.pause != 0) {
    return Fail(error, "--check-resume chooses its own pauses; leave out --pause");
  }
  const auto stdinCount = std::count(o.notebooks.begin(), o.notebooks.end(), "-");
  if (o.checkResume && stdinCount != 0) {
    return Fail(error, "--check-resume reads files by name, not standard input");
  }
  // Standard input is a stream: a second reading would find it already used up.
  if (stdinCount > 1) {
    return Fail(error, "standard input (-) can be read once");
  }
  return true;
}

}  // namespace qpwhost
