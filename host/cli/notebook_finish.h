// A notebook's reading finished: its exit code and its notes on stderr, the
// verbose line, and what the manifest says of it.
#pragma once

#include <string>

#include "host/cli/input.h"
#include "host/cli/manifest.h"
#include "host/cli/notebook_outputs.h"
#include "host/cli/options.h"
#include "host/read/read_from.h"

namespace qpwhost {

// The verbose line of a notebook read.
std::string SummaryLine(const Input &in, const ReadResult &r, double seconds);

// The reading's result once the writers have ended: its exit code, with its
// lines on stderr.
int Finish(const Options &o, const Input &in, ReadResult *r, const Outputs &outputs,
           const Streams &s);

// What the manifest says of a reading.
void Account(const Input &in, const ReadResult &r, ManifestEntry *e);

}  // namespace qpwhost
