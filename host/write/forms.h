// Every output form in one table: its name, where it writes (a stream, or
// files in a folder), whether this build has it, and how its writer is made.
// The command line's options, its usage text and its messages come from it.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/model/writer.h"
#include "host/write/writers.h"

namespace qpwhost {

class OutputFile;
class OutputFolder;

// Where a form's option writes.
enum class FormPlace {
  kFile,   // one file (the stream form written to it)
  kFolder  // files in a folder
};

// What the writers of a reading share.
struct FormSettings {
  double pngScale = 2;                        // pictures at this many times their nominal size
  XlsxGraphs xlsxGraphs = XlsxGraphs::kBoth;  // what a graph's worksheet holds
  // For a form written to a named file: that file (its stream is the one the
  // writer is given), for a form that writes it by name.
  OutputFile *file = nullptr;
};

using MakeStreamWriter = std::unique_ptr<Writer> (*)(std::ostream &out, const FormSettings &);
using MakeFolderWriter = std::unique_ptr<Writer> (*)(OutputFolder *folder, const FormSettings &);

struct OutputForm {
  const char *name = "";         // as --format names it: "text", "csv"
  bool onStdout = false;         // --format may choose it for stdout
  const char *option = nullptr;  // the option that writes it besides stdout ("--svg"), or none
  FormPlace place = FormPlace::kFile;  // what that option names
  bool dashIsStdout = false;           // that option given "-" writes it on stdout instead
  const char *what = "";               // what it writes, for messages: "the workbook"
  // Its option's usage (for a stdout form with a folder: --output's); "\n"
  // breaks lines.
  const char *help = "";
  const char *note = "";       // in --format's usage, what it is ("" when its name says it)
  bool (*built)() = nullptr;   // false where this build lacks its libraries (nullptr: always built)
  const char *needs = "";      // those libraries, for the message of a form not built
  bool draws = false;          // draws pictures with libraries that start threads of their own
  bool scaled = false;         // its pictures take FormSettings::pngScale
  bool headed = false;         // several notebooks on stdout: each after a "==> NAME <==" line
  const char *lineEnd = "\n";  // of its lines, for those headings
  bool firstSheetOnly = false;        // on stdout, the first sheet alone
  bool graphsOnly = false;            // shows graph sections only
  MakeStreamWriter stream = nullptr;  // to stdout or a file; nullptr for a folder form
  MakeFolderWriter folder = nullptr;  // its files in a folder, or nullptr
};

// Every form, in the order of the usage text.
const std::vector<OutputForm> &OutputForms();

// The form of that name, or nullptr.
const OutputForm *FindForm(const std::string &name);

// True when this build has the form.
bool FormBuilt(const OutputForm &form);

// The names of the forms that pass `pick`, as a list in words: "text, csv or
// html".
std::string FormList(bool (*pick)(const OutputForm &));

}  // namespace qpwhost
