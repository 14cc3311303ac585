// qpw_xlsx_bare OUT.xlsx [computed]: the workbook that qpwview --xlsx writes
// of the 1M-cell notebook (qpw_host_notebooks' cells-1m.qpw, or with
// "computed" cells-1m-computed.qpw: one sheet "Data" of 64 columns and 15625
// rows, integers and floats in turn, in the general format), written by
// libxlsxwriter alone in its constant-memory mode with the same cells, column
// widths and format (its numbers with its own sixteen digits): the yardstick
// of the xlsx form.
#include <xlsxwriter.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: qpw_xlsx_bare OUT.xlsx [computed]\n");
    return 1;
  }
  const bool computed = argc == 3;
  constexpr int kColumns = 64;
  constexpr int kRows = 15625;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook *workbook = workbook_new_opt(argv[1], &options);
  if (workbook == nullptr) {
    std::fprintf(stderr, "qpw_xlsx_bare: %s: cannot be written\n", argv[1]);
    return 2;
  }
  lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Data");
  worksheet_set_column(sheet, 0, kColumns - 1, 9, nullptr);
  lxw_format *format = workbook_add_format(workbook);
  format_set_align(format, LXW_ALIGN_RIGHT);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const double value = (r + c) % 2 != 0 ? r % 1000
                           : computed       ? r * 0.1 + c / 3.0
                                            : r * 0.25 + c;
      worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), value,
                             format);
    }
  }
  return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 2;
}
