// The PNG pictures in a build without librsvg and cairo.
#include "host/output/output_folder.h"
#include "host/show/shown_name.h"
#include "host/write/writers.h"

namespace qpwhost {

std::unique_ptr<Writer> MakePngFilesWriter(OutputFolder *folder, double) {
  return MakeUnbuiltWriter(ShownName(folder->path()) +
                           ": PNG pictures are not available: this build has no librsvg "
                           "and cairo");
}

bool PngFilesBuilt() {
  return false;
}

}  // namespace qpwhost
