// A front end of the host library: prints every non-blank cell of a notebook
// as its sheet, address and shown text, one a line.
#include <qpwfilter.h>
#include <qpwhost/qpwhost.h>

#include <iostream>

class PrintCells : public qpwhost::Writer {
 public:
  void Row(const qpwhost::SheetInfo &sheet, const qpwhost::RowCells &row) override {
    for (uint32_t i = 0; i < row.cells.size(); ++i) {
      if (!qpwhost::IsBlank(row.cells[i])) {
        std::cout << qpwhost::SectionLabel(sheet) << '!'
                  << qpwhost::CellAddress(sheet.firstColumn + i, row.row) << '\t'
                  << row.cells[i].shown << '\n';
      }
    }
  }
};

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: print_cells NOTEBOOK\n";
    return 2;
  }
  PrintCells cells;
  const qpwhost::ReadResult r =
      qpwhost::ReadFrom(qpwhost::FilterApiFromGetRtns(&PxGetRtns),  // the linked library
                        qpwhost::Source::Path(argv[1]), {}, {&cells});
  if (r.status != qpwhost::ReadStatus::kComplete) {
    std::cerr << r.message << '\n';  // the one line on how it ended
    return 1;
  }
  return 0;
}
