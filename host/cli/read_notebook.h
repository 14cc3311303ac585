// Reads one notebook of a qpwview run as the options ask.
#pragma once

#include "host/cli/input.h"
#include "host/cli/options.h"
#include "host/library/filter_api.h"

namespace qpwhost {

// Reads one notebook of the run as the options ask; its exit code, with what
// the manifest says of it in in->entry.
int ViewOne(const Options &o, Input *in, const FilterApi &api, bool several, const Streams &s);

}  // namespace qpwhost
