/*
 * Builds the usage text from fixed literals and from the table of output forms. UsageText puts the
 * fixed head first, then the entries FormsUsage makes from OutputForms, then the other options and
 * the exit statuses. FormsUsage lays out its entries with UsageEntry, so the text for a form
 * follows the table, while the literals are aligned by hand and must keep to the same help column.
 */
#include <string>

#include "host/cli/form_options.h"
#include "host/cli/options.h"
#include "host/write/forms.h"

namespace qpwhost {

namespace {

// One entry of the usage text: the option, then its help from column 23,
// each "\n" of it a line indented to that column.
std::string UsageEntry(const std::string &option, const std::string &help) {
  // The two spaces here count towards the 23 characters that stand before the help.
  std::string entry = "  " + option;
  // "--output DIR" has 12 characters, so 9 spaces follow: 2 + 12 + 9 = 23. An option of 19 still
  // gets 2 spaces; from 20 on the help starts on a line of its own, which also keeps the unsigned
  // 21 - size from wrapping.
  entry += option.size() < 20 ? std::string(21 - option.size(), ' ') : "\n" + std::string(23, ' ');
  for (char c : help) {
    // Lines break only where the help has "\n"; nothing is wrapped by width. Help that ended in
    // "\n" would leave a line of bare spaces, as the entry adds its own line end.
    entry += c == '\n' ? "\n" + std::string(23, ' ') : std::string(1, c);
  }
  return entry + "\n";
}

// The usage of the forms' options: --format, --output and each form's own.
std::string FormsUsage() {
  std::string format = FormList(OnStdout) + " on stdout";
  for (const OutputForm &f : OutputForms()) {
    // The note is read without a null test, so a form without one needs an empty note, which adds
    // no parentheses. The notes follow the whole list, in table order.
    if (f.onStdout && f.note[0] != 0) {
      format += std::string(" (") + f.note + ")";
    }
  }
  std::string text = UsageEntry("--format FORM", format);
  // A pass of its own, so that the --output entries stand together right after --format. Each form
  // that InFolderOnStdout accepts gets an entry, so --output can appear more than once, each time
  // with the form it goes with.
  for (const OutputForm &f : OutputForms()) {
    if (InFolderOnStdout(f)) {
      text += UsageEntry("--output DIR", std::string("with --format ") + f.name + ": " + f.help);
    }
  }
  // --png-scale after the first form it scales.
  bool scaleShown = false;
  for (const OutputForm &f : OutputForms()) {
    // A null option marks a form without an option of its own; it gets no entry here but still
    // takes part in the two tests below.
    if (f.option != nullptr) {
      text += UsageEntry(OptionOf(f), f.help);
    }
    // Made a std::string so that the text is compared, not a pointer. The entry follows the form's
    // own option at once, and is tied to this name: renaming the form in the table would drop it
    // from the usage without any error.
    if (std::string(f.name) == "xlsx") {
      text += UsageEntry("--xlsx-graphs WHAT",
                         "chart, picture or both (default): what a graph's\nworksheet holds; a "
                         "chart refers to the cells it plots");
    }
    // The flag lets the first scaled form alone write this entry. Its help takes the options
    // concerned from OptionList, so one entry serves them all and a further scaled form needs no
    // change here.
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

// The first literal is wrapped in std::string because two literals cannot be added with +. Each
// part ends with a line end, so the next starts at the left edge. The defaults, limits and exit
// statuses named in the literals are plain text: changing one in the code that applies it means
// changing it here as well.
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
