// The PNG pictures in a build without librsvg and cairo.
#include "host/write/writers.h"

namespace qpwhost {

std::unique_ptr<Writer> MakePngFilesWriter(const std::string &dir, double) {
  return MakeUnbuiltWriter(dir +
                           ": PNG pictures are not available: this build has no librsvg "
                           "and cairo");
}

bool PngFilesBuilt() {
  return false;
}

}  // namespace qpwhost
