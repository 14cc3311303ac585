// qpw_host_notebooks DIR: writes the notebooks of the host benchmarks:
// cells-10k.qpw and cells-1m.qpw (64 columns of integers and floats, 157 and
// 15625 rows), cells-1m-computed.qpw (the same with floats of thirds and
// tenths) and full-grid.qpw (one sheet declaring 256 columns x 65280 rows
// with a cell at A1 and one at the far corner).
#include <cstdio>
#include <fstream>
#include <string>

#include "builder/notebook_builder.h"

namespace {

// The float of a cell: quarters, or (computed) thirds and tenths, most of which
// need seventeen digits.
double FloatOf(int r, int c, bool computed) {
  return computed ? r * 0.1 + c / 3.0 : r * 0.25 + c;
}

qpwb::ByteVector Cells(int rows, bool computed = false) {
  qpwb::Sheet sheet;
  sheet.name = "Data";
  for (int c = 0; c < 64; ++c) {
    for (int r = 0; r < rows; ++r) {
      const auto col = static_cast<uint8_t>(c);
      const auto row = static_cast<uint16_t>(r);
      sheet.cells.push_back((r + c) % 2 != 0 ? qpwb::Int(col, row, static_cast<int16_t>(r % 1000))
                                             : qpwb::Float(col, row, FloatOf(r, c, computed)));
    }
  }
  return qpwb::NotebookBuilder().Header().AddSheet(sheet).Trailer().Eof().Bytes();
}

qpwb::ByteVector FullGrid() {
  qpwb::Sheet sheet;
  sheet.name = "Grid";
  sheet.cells = {qpwb::Int(0, 0, 1), qpwb::Int(255, 65279, 2)};
  return qpwb::NotebookBuilder().Header().AddSheet(sheet).Trailer().Eof().Bytes();
}

bool Write(const std::string &path, const qpwb::ByteVector &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qpw_host_notebooks DIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir + "/cells-10k.qpw", Cells(157)) &&
                  Write(dir + "/cells-1m.qpw", Cells(15625)) &&
                  Write(dir + "/cells-1m-computed.qpw", Cells(15625, true)) &&
                  Write(dir + "/full-grid.qpw", FullGrid());
  if (!ok) {
    std::fprintf(stderr, "qpw_host_notebooks: %s: cannot be written\n", dir.c_str());
    return 2;
  }
  return 0;
}
