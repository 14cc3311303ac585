// The long options of qpwview, for getopt_long, and their ids.
#pragma once

#include <getopt.h>

#include <vector>

namespace qpwhost {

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
std::vector<struct option> LongOptions();

}  // namespace qpwhost
