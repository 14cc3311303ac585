/*
 * Builds JSON fragments from a cell, picking the label or the numeric fields by its kind.
 */
#include "host/write/cell_json.h"

#include "host/show/escape.h"
#include "host/show/raw_value.h"

namespace qpwhost {

std::string ValueJson(const DocCell &c) {
  return c.kind == CellKind::kText ? JsonText(c.text) : JsonValue(c.fields);
}

std::string IsoJson(const DocCell &c, CellType type, uint32_t originDay) {
  if (type == CellType::kNumber || type == CellType::kText) {
    return {};
  }
  const double value = c.kind == CellKind::kInteger ? c.fields.intValue : c.fields.floatValue;
  auto iso = IsoText(value, type, originDay);
  // The leading comma lets the result follow an earlier member directly, or vanish when empty.
  return ", \"iso\": " + (iso ? JsonText(*iso) : std::string("null"));
}

}  // namespace qpwhost
