/*
 * Gets the filter library's entry points out of the table that PxGetRtns writes. LoadFilterLibrary
 * opens the library, looks up that one symbol and passes it to FilterApiFromGetRtns, which gives
 * each slot its type; FilterApiComplete then decides whether the result is accepted. A linked
 * library starts at FilterApiFromGetRtns instead. Pointers into a loaded library hold only until
 * UnloadFilterLibrary closes it.
 */
#include "host/library/filter_api.h"

#include <dlfcn.h>

namespace qpwhost {
namespace {

template <typename Fn>
Fn Entry(const PxEntry *table, int position) {
  // Positions count from 1, so position 1 is table[0]. The cast checks nothing: Fn has to be the
  // slot's real type.
  return reinterpret_cast<Fn>(table[position - 1]);
}

}  // namespace

FilterApi FilterApiFromGetRtns(PxGetRtnsFn getRtns) {
  FilterApi api{};
  api.getRtns = getRtns;
  if (getRtns == nullptr) {
    return api;
  }
  // Zeroed, so that a slot the library leaves unwritten stays null and FilterApiComplete finds it.
  PxEntry table[QPW_ENTRY_COUNT] = {};
  getRtns(table, QPW_ENTRY_COUNT);
  api.streamOpen = Entry<PxStreamOpenFn>(table, QPW_ENTRY_STREAM_OPEN);
  api.streamSection = Entry<PxStreamFn>(table, QPW_ENTRY_STREAM_SECTION);
  api.streamRead = Entry<PxStreamFn>(table, QPW_ENTRY_STREAM_READ);
  api.streamTell = Entry<PxStreamFn>(table, QPW_ENTRY_STREAM_TELL);
  api.streamSeek = Entry<PxStreamFn>(table, QPW_ENTRY_STREAM_SEEK);
  api.getInfo = Entry<PxGetInfoFn>(table, QPW_ENTRY_GET_INFO);
  api.getData = Entry<PxCopyOutFn>(table, QPW_ENTRY_GET_DATA);
  api.setData = Entry<PxCopyInFn>(table, QPW_ENTRY_SET_DATA);
  api.localUp = Entry<PxLocalUpFn>(table, QPW_ENTRY_LOCAL_UP);
  api.localDown = Entry<PxLocalDownFn>(table, QPW_ENTRY_LOCAL_DOWN);
  api.allocProc = Entry<PxAllocProcFn>(table, QPW_ENTRY_ALLOC_PROC);
  api.freeProc = Entry<PxFreeProcFn>(table, QPW_ENTRY_FREE_PROC);
  api.setUser = Entry<PxSetUserFn>(table, QPW_ENTRY_SET_USER);
  api.setSoRtn = Entry<PxSetSoRtnFn>(table, QPW_ENTRY_SET_SO_RTN);
  api.streamClose = Entry<PxStreamCloseFn>(table, QPW_ENTRY_STREAM_CLOSE);
  api.getSectionData = Entry<PxCopyOutFn>(table, QPW_ENTRY_GET_SECTION_DATA);
  api.setSectionData = Entry<PxCopyInFn>(table, QPW_ENTRY_SET_SECTION_DATA);
  api.streamReadRecord = Entry<PxNothingFn>(table, QPW_ENTRY_STREAM_READ_RECORD);
  api.doSpecial = Entry<PxNothingFn>(table, QPW_ENTRY_DO_SPECIAL);
  return api;
}

bool FilterApiComplete(const FilterApi &api) {
  // The library handle is not tested, since it is null for a linked library.
  return api.getRtns && api.streamOpen && api.streamSection && api.streamRead && api.streamTell &&
         api.streamSeek && api.getInfo && api.getData && api.setData && api.localUp &&
         api.localDown && api.allocProc && api.freeProc && api.setUser && api.setSoRtn &&
         api.streamClose && api.getSectionData && api.setSectionData && api.streamReadRecord &&
         api.doSpecial;
}

bool LoadFilterLibrary(const char *path, FilterApi *api, std::string *error) {
  *api = FilterApi{};
  // RTLD_NOW makes unresolved symbols fail here, not at some later call.
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // The loader's message names the file it could not load first, which is
    // the library itself unless one of its dependencies is missing.
    const std::string prefix = std::string(path) + ": ";
    // Read once and kept, because dlerror clears its message when called.
    const char *cause = dlerror();
    // For x.so, a message starting "x.so: " stays as it is, while one about libdep.so becomes
    // "x.so: libdep.so: ...".
    const std::string message = cause != nullptr ? cause : "cannot be loaded";
    *error = message.rfind(prefix, 0) == 0 ? message : prefix + message;
    return false;
  }
  auto getRtns = reinterpret_cast<PxGetRtnsFn>(dlsym(library, "PxGetRtns"));
  if (getRtns == nullptr) {
    *error = std::string(path) + ": no PxGetRtns entry point";
    // Closed directly, as *api does not hold the handle yet.
    dlclose(library);
    return false;
  }
  *api = FilterApiFromGetRtns(getRtns);
  // Set before the check below, whose failure path closes the library through this handle.
  api->library = library;
  if (!FilterApiComplete(*api)) {
    *error = std::string(path) + ": the entry table is incomplete";
    UnloadFilterLibrary(api);
    return false;
  }
  return true;
}

void UnloadFilterLibrary(FilterApi *api) {
  if (api->library != nullptr) {
    dlclose(api->library);
  }
  *api = FilterApi{};
}

}  // namespace qpwhost
