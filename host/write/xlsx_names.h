// Worksheet names of a workbook: the notebook's section names made valid for
// the format, each unique.
#pragma once

#include <locale.h>

#include <set>
#include <string>

namespace qpwhost {

// Worksheet names hold at most this many characters.
constexpr size_t kMaxWorksheetName = 31;

class WorksheetNames {
 public:
  WorksheetNames();
  ~WorksheetNames();
  WorksheetNames(const WorksheetNames &) = delete;
  WorksheetNames &operator=(const WorksheetNames &) = delete;

  // A new name for a section of that name (UTF-8), or of `fallback` when it
  // has none: the characters []:*?/\ and control characters become "_", as
  // does an apostrophe that starts or ends it; cut to 31 characters; a name
  // taken before, or "History" (case ignored, in the Unicode sense), gets
  // " (2)", " (3)", ... within them.
  std::string Take(const std::string &name, const std::string &fallback);

 private:
  locale_t utf8_;                // the C library's Unicode case tables; 0 when missing
  std::set<std::string> taken_;  // case-folded
};

}  // namespace qpwhost
