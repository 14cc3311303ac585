// Numbers a workbook holds exactly. libxlsxwriter writes a number cell's value
// with 16 significant digits ("%.16G"), which reads back as another double for
// many computed values (0.30000000000000004 as 0.3) and as infinity for the
// largest. Such a cell is written as a formula cell whose formula is the
// number's shortest text (the text that reads back as the same double), and
// once the workbook is closed the worksheets that hold one are rewritten, each
// such cell's formula made its value: <c ...><f>TEXT</f><v>V</v></c> becomes
// <c ...><v>TEXT</v></c>. No other cell of these worksheets has a formula.
#pragma once

#include <set>
#include <string>

namespace qpwhost {

// Whether libxlsxwriter's text of `value` reads back as it.
bool SixteenDigitsHold(double value);

// The formula text that stands for `value` until the rewrite: its shortest
// text.
std::string NumberFormula(double value);

// The zip entry of the worksheet that was added `index`-th (0 first):
// "xl/worksheets/sheet1.xml".
std::string WorksheetEntry(unsigned index);

// Rewrites the workbook at `path` (a zip as libxlsxwriter writes it) in place,
// through a temporary file beside it, with the number formulas of the
// worksheet entries named in `entries` made values. "" when done, else why not.
std::string MakeNumbersExact(const std::string &path, const std::set<std::string> &entries);

}  // namespace qpwhost
