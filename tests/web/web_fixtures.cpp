// Writes the notebooks the browser test opens in the page (web_test.py):
//
//   web_fixtures DIR            the test's notebooks
//   web_fixtures DIR --million  and million.qpw, 1,000,000 cells, for the figures
#include <cstdio>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"

namespace {

using qpwb::ByteVector;

// Style 1: bold, right-aligned; style 2: centred.
qpwb::NotebookBuilder Begin() {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).Style(0x71, 3, 1).Style(0x71, 2, 0).Font(0x01);
  return nb;
}

// Labels that are markup, in a sheet named by markup: the page must show them as text.
ByteVector Hostile() {
  qpwb::Sheet s{0, "<img src=x onerror=\"document.title='named'\">"};
  s.cells = {qpwb::Label(0, 0, "<script>document.title='script'</script>"),
             qpwb::Label(1, 0, "<img src=x onerror=\"document.title='image'\">", '\'', 1),
             qpwb::Label(0, 1, "&lt;b&gt; & \"quotes\"", '\'', 2), qpwb::Int(1, 1, 42, 1),
             qpwb::Label(2, 3, "]]></svg><script>x</script>")};
  s.widths = {{1, 4000}};
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(s).Trailer().Eof();
  return nb.Bytes();
}

// `columns` x `rows` numbers in sheet 0 and a small second sheet.
ByteVector Rows(uint8_t columns, uint16_t rows) {
  qpwb::Sheet big{0, "Rows"};
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint8_t c = 0; c < columns; ++c) {
      big.cells.push_back(c == 0 ? qpwb::Int(c, r, static_cast<int16_t>(r % 30000), 1)
                                 : qpwb::Float(c, r, r * 0.5 + c));
    }
  }
  qpwb::Sheet small{1, "Small", {qpwb::Label(0, 0, "second sheet")}};
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(big).AddSheet(small).Trailer().Eof();
  return nb.Bytes();
}

// A notebook cut inside its second sheet's cells.
ByteVector Damaged() {
  qpwb::Sheet first{0, "Whole", {qpwb::Label(0, 0, "read"), qpwb::Int(1, 0, 7)}};
  qpwb::Sheet second{1, "Cut", {}};
  for (uint16_t r = 0; r < 50; ++r) {
    second.cells.push_back(qpwb::Int(0, r, static_cast<int16_t>(r)));
  }
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(first).AddSheet(second).Trailer().Eof();
  ByteVector bytes = nb.Bytes();
  bytes.resize(bytes.size() - 300);
  return bytes;
}

ByteVector LaterVersion() {
  qpwb::NotebookBuilder nb;
  nb.Header(0x1003).AddSheet({0, "S", {qpwb::Int(0, 0, 1)}}).Trailer().Eof();
  return nb.Bytes();
}

bool Write(const std::string &path, const ByteVector &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = f != nullptr && std::fclose(f) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "web_fixtures: %s: cannot be written\n", path.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: web_fixtures DIR [--million]\n");
    return 1;
  }
  const std::string dir = argv[1];
  const std::string text = "A text file, not a notebook.\n";
  bool ok = Write(dir + "/hostile.qpw", Hostile()) && Write(dir + "/rows.qpw", Rows(6, 4000)) &&
            Write(dir + "/damaged.qpw", Damaged()) &&
            Write(dir + "/later-version.qpw", LaterVersion()) &&
            Write(dir + "/not-a-notebook.qpw", ByteVector(text.begin(), text.end()));
  if (ok && argc > 2 && std::string(argv[2]) == "--million") {
    ok = Write(dir + "/million.qpw", Rows(20, 50000));
  }
  return ok ? 0 : 1;
}
