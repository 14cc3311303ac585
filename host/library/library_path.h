// Where qpwview looks for the filter library when --library is not given.
#pragma once

#include <string>
#include <vector>

namespace qpwhost {

// The soname the host loads.
constexpr const char *kLibraryName = "libqpwfilter.so.1";

// In order: beside the program, in ../lib (and the install's library folder,
// when it differs) relative to the program, then the bare name for the
// system's own search. `programPath` is the program's own path.
std::vector<std::string> DefaultLibraryPaths(const std::string &programPath);

// The path of the running program (from /proc/self/exe), or "" when unknown.
std::string ProgramPath();

}  // namespace qpwhost
