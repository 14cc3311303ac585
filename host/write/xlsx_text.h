// Text made fit for a workbook: a cell's text within the format's limit with
// its literal escapes kept, and a file name made valid for the properties.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qpwhost {

// The most characters a workbook's cell holds.
constexpr size_t kMaxWorkbookText = 32767;

struct WorkbookText {
  std::string text;  // to hand to libxlsxwriter
  bool cut = false;  // the text was longer than the cell holds
  size_t kept = 0;   // characters of the text that the cell shows when cut
};

// `utf8` for a cell: an underscore that starts a "_xHHHH_" (the format's
// escape of a character) escaped as "_x005F_", so that the text reads back as
// it stands; cut, when longer, where the cell's limit falls (counted in the
// characters handed on, as libxlsxwriter counts them), never inside an escape.
WorkbookText CellTextForWorkbook(std::string_view utf8);

// A file name's bytes as UTF-8 text for the workbook's properties: each byte
// that is not part of valid UTF-8 becomes U+FFFD, and control characters
// (U+0000-U+001F, U+007F-U+009F), which the properties cannot hold, are left
// out.
std::string PropertyText(std::string_view bytes);

}  // namespace qpwhost
