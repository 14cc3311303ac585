/*
 * Builds the array that getopt_long scans with, joining a fixed list of options with one option
 * for each output form that has its own. The id in each entry is what getopt_long returns and what
 * ApplyOption then switches on, so the two must agree. The form options get their ids from their
 * place in the forms' table, which lets a new form bring its option along without a new id.
 */
#include "host/cli/option_table.h"

#include "host/write/forms.h"

namespace qpwhost {

std::vector<struct option> LongOptions() {
  // Options that also have a short letter use that letter as id, so both spellings reach the same
  // branch; the others start at 256, above any letter. The null flag pointer makes getopt_long
  // return the id. It also takes unique abbreviations, so a new name can make an old one
  // ambiguous: --pa already fits both pause and part.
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
    // Forms without an option are passed over but still count in i, which must stay the index in
    // the table.
    if (forms[i].option != nullptr) {
      // The + 2 steps over the leading dashes, which getopt_long wants left out; the name still
      // points into the form's own string. With kFormOption at 281, the form at index 3 gets id
      // 284, and ApplyOption takes 281 off again. kFormOption must stay last in its enum, or these
      // ids would run into others.
      options.push_back(
          {forms[i].option + 2, required_argument, nullptr, kFormOption + static_cast<int>(i)});
    }
  }
  // getopt_long is given no count; it stops at this entry of zeros.
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

}  // namespace qpwhost
