/*
 * Limits malloc to two arenas under a finite RLIMIT_AS; a failed getrlimit changes nothing.
 */
#include "host/cli/address_space.h"

#include <malloc.h>
#include <sys/resource.h>

namespace qpwhost {

void FitArenasToAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    mallopt(M_ARENA_MAX, 2);
  }
}

}  // namespace qpwhost
