/*
 * Does no sheet work: set-up always returns -1, and repositioning always 0.
 */
#include "sheet/sheet_section.h"

namespace qpw {

int16_t SetUpSheet(FilterState *st) {
  (void)st;
  return -1;
}

void ReadSheet(FilterState *st) { (void)st; }

int16_t SeekSheetPosition(FilterState *st) {
  (void)st;
  return 0;
}

}  // namespace qpw
