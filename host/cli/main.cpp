// qpwview: shows notebooks of "Quattro Pro for Windows" through the filter
// library, loaded with dlopen, as text, CSV, JSON or HTML; lists their
// sections; traces its calls; checks that its reading resumes from saved
// positions. Several notebooks are read in turn, standard input as "-".
#include <iostream>
#include <new>
#include <string>

#include "host/cli/address_space.h"
#include "host/cli/exit_status.h"
#include "host/cli/notebook_run.h"
#include "host/cli/options.h"
#include "host/output/removal.h"
#include "host/output/terminal_output.h"

#ifndef QPWVIEW_VERSION
#define QPWVIEW_VERSION "unknown"
#endif

// Writes what is on stdout for --help and --version: exit 0 once it is all
// there, else 2.
int Print(const std::string &text, qpwhost::StandardOutput *standardOutput) {
  using namespace qpwhost;
  std::cout << text;
  const std::string failure = FlushStandardOutput(standardOutput);
  return failure.empty() ? kExitOk : Fail(kExitFile, failure);
}

int main(int argc, char **argv) {
  using namespace qpwhost;
  std::ios::sync_with_stdio(false);
  FitArenasToAddressSpace();
  HoldStandardDescriptors();
  RemoveOnSignals();
  Options options;
  std::string error;
  if (!ParseOptions(argc - 1, argv + 1, &options, &error)) {
    Say(error + " (qpwview --help lists the options)");
    return kExitUsage;
  }
  // On a terminal the text forms show control characters escaped.
  StandardOutput standardOutput;
  const bool textual = options.list || options.checkResume || options.help || options.version ||
                       (!options.trace && options.form->headed);
  UseStandardOutput(textual, &standardOutput);
  if (options.help) {
    return Print(UsageText(), &standardOutput);
  }
  if (options.version) {
    return Print(std::string("qpwview ") + QPWVIEW_VERSION + "\n", &standardOutput);
  }
  // What cannot be allocated ends the run with one line, never an abort.
  int code = kExitOk;
  try {
    code = View(options);
  } catch (const std::bad_alloc &) {
    std::cout.flush();
    std::cerr << "qpwview: out of memory\n";
    code = kExitRefused;
  }
  // What is still held for stdout; a failure a notebook said is not said again.
  if (std::string failure = FlushStandardOutput(&standardOutput); !failure.empty()) {
    code = code == kExitFile ? code : Worse(code, Fail(kExitFile, failure));
  }
  return code;
}
