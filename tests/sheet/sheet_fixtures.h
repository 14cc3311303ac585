// Small notebook pieces shared by the sheet tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/notebook_builder.h"

namespace qpwtest {

// A sheet of `cells` with sheet index `index`, optionally named; the other
// parts (widths, dimensions) as the builder derives them.
inline qpwb::Sheet SheetOf(uint8_t index, std::vector<qpwb::Cell> cells,
                           const std::string &name = "") {
  qpwb::Sheet sheet;
  sheet.index = index;
  sheet.name = name;
  sheet.cells = std::move(cells);
  return sheet;
}

}  // namespace qpwtest
