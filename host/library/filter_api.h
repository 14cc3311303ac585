// The filter library's entry points as typed pointers, taken from its entry
// table. The same host code drives a statically linked library (pass
// &PxGetRtns) and one loaded at run time (LoadFilterLibrary). This file, like
// the rest of the host library, refers to no Px symbol itself.
#pragma once

#include <string>

#include "qpwfilter.h"

namespace qpwhost {

struct FilterApi {
  PxGetRtnsFn getRtns;
  PxStreamOpenFn streamOpen;
  PxStreamFn streamSection;
  PxStreamFn streamRead;
  PxStreamFn streamTell;
  PxStreamFn streamSeek;
  PxGetInfoFn getInfo;
  PxCopyOutFn getData;
  PxCopyInFn setData;
  PxLocalUpFn localUp;
  PxLocalDownFn localDown;
  PxAllocProcFn allocProc;
  PxFreeProcFn freeProc;
  PxSetUserFn setUser;
  PxSetSoRtnFn setSoRtn;
  PxStreamCloseFn streamClose;
  PxCopyOutFn getSectionData;
  PxCopyInFn setSectionData;
  PxNothingFn streamReadRecord;
  PxNothingFn doSpecial;
  void *library;  // dlopen handle, or nullptr for a linked library
};

// Fills every pointer from the entry table that `getRtns` writes (19 entries).
FilterApi FilterApiFromGetRtns(PxGetRtnsFn getRtns);

// True when every entry point is present.
bool FilterApiComplete(const FilterApi &api);

// dlopen(path) and dlsym("PxGetRtns"), then FilterApiFromGetRtns. On failure
// returns false and stores "<path>: <cause>" in *error.
bool LoadFilterLibrary(const char *path, FilterApi *api, std::string *error);

// dlclose of a library loaded by LoadFilterLibrary; *api is cleared.
void UnloadFilterLibrary(FilterApi *api);

}  // namespace qpwhost
