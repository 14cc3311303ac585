// The SVG directory: one file per graph section, named by its number.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/svg_output.h"

namespace qpwhost {

std::string SvgFileName(size_t number) {
  char name[32];
  // Two digits at least, more when needed: 7 gives graph-07.svg, 100 gives graph-100.svg.
  std::snprintf(name, sizeof name, "graph-%02zu.svg", number);
  return name;
}

// Stops at the first failure and leaves the files already written in place. Existing files of the
// same names are overwritten.
bool WriteSvgFiles(const std::vector<const Drawing *> &drawings,
                   const std::vector<std::string> &titles, const std::string &dir,
                   std::string *error) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) {
    // Makes one level only: the parent of dir must exist.
    if (mkdir(dir.c_str(), 0777) != 0) {
      *error = dir + ": cannot create the directory: " + std::strerror(errno);
      return false;
    }
  } else if (!S_ISDIR(info.st_mode)) {
    *error = dir + ": not a directory";
    return false;
  }
  for (size_t i = 0; i < drawings.size(); ++i) {
    const std::string path = dir + "/" + SvgFileName(i + 1);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
      SvgOptions options;
      options.title = i < titles.size() ? titles[i] : std::string();
      WriteSvg(*drawings[i], options, file);
      // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
      // the test below.
      file.close();
    }
    if (!file) {
      *error = path + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace qpwhost
