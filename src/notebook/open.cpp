#include "notebook/open.h"

namespace qpw {

int16_t OpenNotebook(LocalFile *localFile, uint16_t fileId, uint8_t *info, FilterState *st) {
  (void)localFile;
  (void)fileId;
  (void)info;
  (void)st;
  return QPW_ERR_NO_SHEET;
}

void CloseNotebook(FilterState *st) { (void)st; }

}  // namespace qpw
