/*
 * Looks a path up with stat and, when that fails for whatever reason, tries mkdir, whose error
 * becomes the cause; parent directories are not created.
 */
#include "host/write/output_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qpwhost {

std::string MakeOutputDirectory(const std::string &dir) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) {
    if (mkdir(dir.c_str(), 0777) != 0) {
      return dir + ": cannot create the directory: " + std::strerror(errno);
    }
    return {};
  }
  return S_ISDIR(info.st_mode) ? std::string() : dir + ": not a directory";
}

}  // namespace qpwhost
