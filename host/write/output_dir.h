// The directory a writer of several files writes into.
#pragma once

#include <string>

namespace qpwhost {

// Makes `dir` when it is missing; "" when it is a directory then, else the
// cause: "DIR: cannot create the directory: ..." or "DIR: not a directory".
std::string MakeOutputDirectory(const std::string &dir);

}  // namespace qpwhost
