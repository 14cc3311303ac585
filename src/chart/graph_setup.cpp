/*
 * Advances the saved graph index by one and returns 0.
 */
#include "chart/graph_section.h"

namespace qpw {

int16_t SetUpGraph(FilterState *st) {
  st->save.graphIndex = static_cast<int16_t>(st->save.graphIndex + 1);
  return 0;
}

}  // namespace qpw
