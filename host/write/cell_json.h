// The parts of a non-blank cell that both JSON forms (the notebook object and
// the cell listing) write alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/model/cells.h"

namespace qpwhost {

// "text", "integer" or "float".
inline std::string_view KindName(const DocCell &c) {
  return c.kind == CellKind::kText ? "text" : c.kind == CellKind::kInteger ? "integer" : "float";
}

// The label as a JSON string, or the number in its shortest form.
std::string ValueJson(const DocCell &c);

// `, "iso": "..."` for a date or time type (null when the value is too far
// from the origin to be a day); "" for a number or a label.
std::string IsoJson(const DocCell &c, CellType type, uint32_t originDay);

}  // namespace qpwhost
