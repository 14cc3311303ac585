// qpw_archive_tree DIR COUNT: writes COUNT seeded random builder notebooks as
// an archive would hold them, for bench/host/archive.sh: year folders
// DIR/1980 ... with the same few names in each (sales.wb2, budget.wb2, ...).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "builder/random_notebook.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qpw_archive_tree DIR COUNT\n");
    return 1;
  }
  const std::string dir = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  static const char *const kNames[] = {"sales", "budget", "staff", "stock", "plan",
                                       "q1",    "q2",     "q3",    "q4",    "summary"};
  constexpr long kNamesPerYear = sizeof kNames / sizeof kNames[0];
  mkdir(dir.c_str(), 0777);
  for (long i = 0; i < count; ++i) {
    const std::string year = dir + "/" + std::to_string(1980 + i / kNamesPerYear);
    mkdir(year.c_str(), 0777);
    const std::string path = year + "/" + kNames[i % kNamesPerYear] + ".wb2";
    const qpwb::ByteVector bytes =
        qpwb::MakeRandomNotebook(static_cast<uint32_t>(i + 1), qpwb::RandomOptions{}).bytes;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "qpw_archive_tree: %s: cannot be written\n", path.c_str());
      return 2;
    }
  }
  return 0;
}
