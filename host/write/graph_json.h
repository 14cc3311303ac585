// A graph's description as a JSON object's members, for the JSON form.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "host/model/graph_description.h"

namespace qpwhost {

// The members after a section's "type" and "name", each on its own line at
// `indent`, each starting with ",\n": the graph's type code, family, depth,
// titles, legend, value axis, categories and series. A series' sheet is named
// from `sheetNames` (by the notebook's sheet index) where the reading wrote it.
std::string GraphJsonMembers(const GraphDescription &d,
                             const std::map<uint32_t, std::string> &sheetNames,
                             const std::string &indent);

// "#rrggbb".
std::string ColourHex(uint32_t rgb);

}  // namespace qpwhost
