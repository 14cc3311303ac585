// The run of qpwview over its notebooks: the inputs found and checked, read
// in turn or side by side (-j), their outputs on stdout in order, the
// manifest written.
#pragma once

#include "host/cli/options.h"

namespace qpwhost {

// Reads every notebook the options name; the run's exit code.
int View(Options o);

}  // namespace qpwhost
