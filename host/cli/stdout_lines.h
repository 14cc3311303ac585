// The lines qpwview writes on stdout of its own: --list's sections, and the
// heading before each notebook's output when several share stdout.
#pragma once

#include <ostream>
#include <vector>

#include "host/cli/input.h"
#include "host/cli/options.h"
#include "host/model/section_selection.h"

namespace qpwhost {

// The notebook's sections, as --list prints them.
void PrintSections(const std::vector<SectionEntry> &sections, std::ostream &out);

// The line that ends a heading: CSV ends its lines with CRLF.
const char *HeadingEnd(const Options &o);

// The line before each notebook's output when several share stdout (the
// blank line between two notebooks' outputs is written as they are put in
// order).
void Heading(const Options &o, Input *in, const Streams &s);

}  // namespace qpwhost
