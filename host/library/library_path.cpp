/*
 * Lists the places to try for the filter library, those relative to the program first, and finds
 * the program's own path through Linux's /proc/self/exe.
 */
#include "host/library/library_path.h"

#include <unistd.h>

#include <climits>

namespace qpwhost {

std::vector<std::string> DefaultLibraryPaths(const std::string &programPath) {
  std::vector<std::string> paths;
  size_t slash = programPath.rfind('/');
  if (slash != std::string::npos) {
    std::string dir = programPath.substr(0, slash + 1);
    paths.push_back(dir + kLibraryName);
    paths.push_back(dir + "../lib/" + kLibraryName);
#ifdef QPW_INSTALL_LIBDIR
    std::string libdir = QPW_INSTALL_LIBDIR;
    // A relative directory such as lib64 adds ../lib64; "lib" is already listed.
    if (libdir != "lib" && !libdir.empty() && libdir[0] != '/') {
      paths.push_back(dir + "../" + libdir + "/" + kLibraryName);
    }
#endif
  }
  // Without a slash, dlopen searches the system's library paths.
  paths.push_back(kLibraryName);
  return paths;
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) {
    return {};
  }
  // readlink writes no terminating null, so the length is passed.
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace qpwhost
