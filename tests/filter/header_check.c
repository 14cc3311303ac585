/* The public header compiles as strict C11 on its own. */
#include "qpwfilter.h"

/* Every entry point type matches its entry point. */
static const PxGetRtnsFn kGetRtns = PxGetRtns;
static const PxGetInfoFn kGetInfo = PxGetInfo;
static const PxStreamOpenFn kStreamOpen = PxStreamOpen;
static const PxStreamFn kStreamRead = PxStreamRead;

int qpw_header_check(void);
int qpw_header_check(void) {
  return (kGetRtns != 0) + (kGetInfo != 0) + (kStreamOpen != 0) + (kStreamRead != 0) +
         (int)sizeof(HostFile) + QPW_OPEN_INFO_SIZE;
}
