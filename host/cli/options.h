// The command line of qpwview.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/standard_input.h"
#include "host/model/cells.h"
#include "host/show/code_page.h"
#include "host/write/forms.h"

namespace qpwhost {

// A form written besides stdout, by its option: the FILE or DIR it names.
struct FormOutput {
  const OutputForm *form = nullptr;
  std::string path;  // "-": stdout, for a form whose option takes it
};

struct Options {
  const OutputForm *form = &OutputForms().front();  // --format: the form on stdout
  bool formGiven = false;
  std::string outputDir;            // --output DIR: the --format form as files in DIR
  std::vector<FormOutput> outputs;  // --html FILE, --svg DIR, ...: in the forms' order
  double pngScale = 2;              // --png-scale N: pictures at N x their nominal size
  bool pngScaleGiven = false;
  XlsxGraphs xlsxGraphs = XlsxGraphs::kBoth;  // --xlsx-graphs chart|picture|both
  bool xlsxGraphsGiven = false;
  bool trace = false;
  bool columnsGiven = false;
  uint32_t firstColumn = 0;  // --columns A:B, the answer to question 1
  uint32_t lastColumn = 255;
  uint32_t pause = 0;  // --pause N: every Nth kind-4 break answered 1 (0: none)
  bool checkResume = false;
  bool strict = false;                      // --strict: refuse a notebook that was cut short
  std::optional<uint16_t> fileId;           // --id N
  std::string library;                      // --library PATH
  std::vector<std::string> sheets;          // --sheet NAME|N, each time it is given
  std::vector<std::string> graphs;          // --graph NAME|N
  ValueForm values = ValueForm::kShown;     // --values shown|raw (text and CSV)
  std::string encoding = kDefaultCodePage;  // --encoding NAME: the notebook's code page
  bool wide = false;                        // --wide: text columns as wide as their texts
  bool escapeFormulas = false;  // --escape-formulas: CSV fields a spreadsheet would run get a '
  uint64_t maxInput = kDefaultMaxInput;  // --max-input N: the most standard input may hold
  bool list = false;                     // --list: the sections of each notebook
  bool quiet = false;                    // --quiet: no notes on stderr, errors only
  bool verbose = false;                  // --verbose: a line on stderr for each file
  bool help = false;
  bool version = false;
  bool recursive = false;            // -r, --recursive: folders' notebooks, every level down
  bool follow = false;               // -L, --follow: symbolic links below folders followed
  std::vector<std::string> include;  // --include GLOB, each time it is given
  std::vector<std::string> exclude;  // --exclude GLOB
  std::string report;                // --report FILE: the run's manifest
  unsigned jobs = 0;                 // -j N, --jobs N: notebooks side by side (0: one a processor)
  bool withFile = false;             // --with-file: the cell listing's lines name the notebook
  // --part K/N: only the notebooks at K, K+N, K+2N... of the run (from 1),
  // in the run's layout (partCount 0: every notebook).
  uint32_t part = 0;
  uint32_t partCount = 0;
  std::vector<std::string> notebooks;  // "-" is standard input
};

// Parses the arguments after the program name. On a usage error returns
// false with the cause in *error.
bool ParseOptions(int argc, const char *const *argv, Options *options, std::string *error);

// A column given as letters ("A", "IV") or as a 0-based number ("0", "255").
std::optional<uint32_t> ParseColumn(const std::string &text);

// The --help text.
std::string UsageText();

// Whether the options write a form that draws pictures.
bool DrawsPictures(const Options &options);

}  // namespace qpwhost
