/*
 * Accepts the filter state, leaves it unchanged and returns 0.
 */
#include "chart/graph_section.h"

namespace qpw {

int16_t DrawGraph(FilterState *st) {
  (void)st;
  return 0;
}

}  // namespace qpw
