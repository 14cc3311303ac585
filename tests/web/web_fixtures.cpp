// Writes the notebooks the browser test opens in the page (web_test.py):
//
//   web_fixtures DIR   the test's notebooks, among them million.qpw (1,000,000
//                      cells) and wide.qpw (256 columns by 1,000 rows)
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"

namespace {

using qpwb::ByteVector;

// Style 1: general, bold, right-aligned; style 2: general, centred; style 3:
// fixed 2; style 4: scientific 2; style 5: comma 2; style 6: currency 2.
qpwb::NotebookBuilder Begin() {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .Style(0x0F, 3, 1)
      .Style(0x0F, 2, 0)
      .Style(0x12)
      .Style(0x22)
      .Style(0x52)
      .Style(0x32)
      .Font(0x01);
  return nb;
}

// Numbers at the edges of the number forms, in rows of (general, fixed 2,
// scientific 2, comma 2).
qpwb::Sheet EdgeNumbers(uint8_t index) {
  const double values[] = {
      0.1 + 0.2,   1e300, -1e-300, 5e-324, 1.2345678901234567e17,
      -0.0,        1e21,  0.005,   2.675,  std::numeric_limits<double>::infinity(),
      std::nan("")};
  qpwb::Sheet s{index, "Numbers"};
  uint16_t row = 0;
  for (double v : values) {
    for (uint8_t c = 0; c < 4; ++c) {
      s.cells.push_back(qpwb::Float(c, row, v, c == 0 ? 0 : static_cast<uint16_t>(c + 2)));
    }
    ++row;
  }
  return s;
}

// Labels that are markup, in a sheet named by markup: the page must show them
// as text; and text in the notebook's code page.
ByteVector Hostile() {
  qpwb::Sheet s{0, "<img src=x onerror=\"document.title='named'\">"};
  s.cells = {qpwb::Label(0, 0, "<script>document.title='script'</script>"),
             qpwb::Label(1, 0, "<img src=x onerror=\"document.title='image'\">", '\'', 1),
             qpwb::Label(0, 1, "&lt;b&gt; & \"quotes\"", '\'', 2), qpwb::Int(1, 1, 42, 1),
             qpwb::Label(2, 3, "]]></svg><script>x</script>"),
             // Code page 1252's letters at 0x80-0x9F, one undefined byte, Latin-1.
             qpwb::Label(0, 4, "\x80 \x85 \x8A \x91\x92 \x99 \x9F \x81 \xE9\xFF")};
  s.widths = {{1, 4000}};
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(s).Trailer().Eof();
  return nb.Bytes();
}

// `columns` x `rows` numbers in sheet 0 and the edge numbers in sheet 1.
ByteVector Rows(uint8_t columns, uint16_t rows) {
  qpwb::Sheet big{0, "Rows"};
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint8_t c = 0; c < columns; ++c) {
      big.cells.push_back(c == 0 ? qpwb::Int(c, r, static_cast<int16_t>(r % 30000), 1)
                                 : qpwb::Float(c, r, r * 0.5 + c));
    }
  }
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(big).AddSheet(EdgeNumbers(1)).Trailer().Eof();
  return nb.Bytes();
}

// Long labels beside empty and filled cells, of each alignment (prefixes
// ' left, " right, ^ centred), a label of two lines, and numbers wider than
// the default column: what runs over its neighbours is shown whole, what
// meets a filled cell is cut.
ByteVector Spill() {
  qpwb::Sheet s{0, "Spill"};
  const std::string long30 = "A label of thirty characters..";
  s.cells = {qpwb::Label(0, 0, long30),
             qpwb::Int(4, 0, 1),
             qpwb::Label(3, 1, long30, '"'),
             qpwb::Int(4, 1, 1),
             qpwb::Int(0, 2, 1),
             qpwb::Label(2, 2, "A centred label of 25 ch", '^'),
             qpwb::Int(4, 2, 1),
             qpwb::Label(0, 3, long30),
             qpwb::Int(1, 3, 2),
             qpwb::Int(0, 4, 3),
             qpwb::Label(1, 4, long30, '"'),
             qpwb::Label(0, 5, "two\nlines"),
             qpwb::Int(1, 5, 4),
             qpwb::Float(0, 6, 1234567.89, 6),
             qpwb::Float(1, 6, 987654321, 0),
             qpwb::Float(2, 6, 5e-324),
             qpwb::Float(3, 6, 45285.7604166667),
             qpwb::Label(2, 7, "The last column's label runs on past the sheet's end")};
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(s).Trailer().Eof();
  return nb.Bytes();
}

// 256 columns by 1,000 rows of numbers and short labels.
ByteVector Wide() {
  qpwb::Sheet s{0, "Wide"};
  for (uint16_t r = 0; r < 1000; ++r) {
    for (int c = 0; c < 256; ++c) {
      const auto col = static_cast<uint8_t>(c);
      s.cells.push_back(c % 4 == 3 ? qpwb::Label(col, r, "L" + std::to_string(r * 256 + c))
                                   : qpwb::Float(col, r, r * 1.25 + c));
    }
  }
  qpwb::NotebookBuilder nb = Begin();
  nb.AddSheet(s).Trailer().Eof();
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
    std::fprintf(stderr, "usage: web_fixtures DIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  const std::string text = "A text file, not a notebook.\n";
  bool ok = Write(dir + "/hostile.qpw", Hostile()) && Write(dir + "/rows.qpw", Rows(6, 4000)) &&
            Write(dir + "/damaged.qpw", Damaged()) && Write(dir + "/spill.qpw", Spill()) &&
            Write(dir + "/wide.qpw", Wide()) && Write(dir + "/million.qpw", Rows(20, 50000)) &&
            Write(dir + "/later-version.qpw", LaterVersion()) &&
            Write(dir + "/not-a-notebook.qpw", ByteVector(text.begin(), text.end()));
  return ok ? 0 : 1;
}
