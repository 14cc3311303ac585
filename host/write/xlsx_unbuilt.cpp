// The xlsx workbook in a build without libxlsxwriter or the PNG pictures.
#include <iostream>

#include "host/write/writers.h"

namespace qpwhost {

std::unique_ptr<Writer> MakeXlsxWriter(std::ostream &, double, XlsxGraphs) {
  return MakeUnbuiltWriter(
      "xlsx workbooks are not available: this build has no libxlsxwriter or librsvg");
}

std::unique_ptr<Writer> MakeXlsxFileWriter(OutputFile *, double pngScale, XlsxGraphs graphs) {
  return MakeXlsxWriter(std::cout, pngScale, graphs);
}

bool XlsxBuilt() {
  return false;
}

}  // namespace qpwhost
