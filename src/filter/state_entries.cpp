// Entry points that manage the state block, the reader and the host routines.
#include <cstring>

#include "core/filter_state.h"
#include "core/platform_memory.h"
#include "core/routines.h"
#include "input/local_file.h"
#include "sheet/style.h"

extern "C" {

// The block starts zero-filled, so its routine slots are empty and its reader is null. The result
// is null when memory is short.
QPW_API FilterState *PxAllocProc(void) {
  return static_cast<FilterState *>(qpw::PlatformAlloc(sizeof(FilterState)));
}

QPW_API void PxFreeProc(FilterState *state) {
  qpw::PlatformFree(state);
}

QPW_API void PxLocalUp(HostFile *hostFile, LocalFile **localFile, FilterState *state) {
  *localFile = qpw::LocalFileOpen(hostFile);
  // This drops routines installed earlier, so the host must call PxSetSoRtn after PxLocalUp.
  qpw::ResetRoutines(state);
  qpw::ForgetStyleLookups(state);
}

QPW_API void PxLocalDown(LocalFile *localFile, HostFile **hostFile, FilterState *state) {
  *hostFile = qpw::LocalFileClose(localFile);
  qpw::ForgetStyleLookups(state);
}

QPW_API void PxSetUser(uint32_t userA, uint32_t userB, FilterState *state) {
  state->userA = userA;
  state->userB = userB;
}

QPW_API void PxSetSoRtn(int32_t id, SoRoutine routine, FilterState *state) {
  // The id travels as a 16-bit value.
  const int16_t shortId = static_cast<int16_t>(id);
  // The range is tested after the narrowing: 65537 becomes 1 and is accepted, while 0 and 65 are
  // ignored.
  if (shortId < 1 || shortId > qpw::kRoutineSlots) {
    return;
  }
  // Calls find their routine through the same mapping, so id 14 is stored at index 15 and read
  // from there.
  state->soRtnTable[qpw::RoutineSlot(shortId)] = routine;
}

QPW_API void PxGetData(void *dest, FilterState *state) {
  std::memcpy(dest, &state->save, QPW_SAVE_DATA_SIZE);
}

// Only copies the bytes in; the reader is not moved here.
QPW_API void PxSetData(const void *src, FilterState *state) {
  std::memcpy(&state->save, src, QPW_SAVE_DATA_SIZE);
}

QPW_API void PxGetSectionData(void *dest, FilterState *state) {
  std::memcpy(dest, &state->section, QPW_SECTION_DATA_SIZE);
}

// The sectionType copied in decides whether the next PxStreamSection or PxStreamRead handles a
// graph or a sheet.
QPW_API void PxSetSectionData(const void *src, FilterState *state) {
  std::memcpy(&state->section, src, QPW_SECTION_DATA_SIZE);
}

QPW_API void PxStreamReadRecord(void) {}

QPW_API void PxDoSpecial(void) {}

}  // extern "C"
