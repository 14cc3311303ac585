// The entry table and the information items.
#include <cstring>

#include "core/byte_order.h"
#include "core/filter_state.h"

namespace {

// Entries of different signatures fit one table only through this cast; calling one as a plain
// PxEntry would be undefined behaviour.
template <typename Fn>
PxEntry AsEntry(Fn fn) {
  // The host casts each entry back to its own type before calling it.
  return reinterpret_cast<PxEntry>(fn);
}

}  // namespace

extern "C" {

// Entry numbers count from 1, so entry n is stored at table[n - 1]. The table must have room for
// every entry stored ahead of the count test, whatever count says.
QPW_API void PxGetRtns(PxEntry *table, uint32_t count) {
  table[QPW_ENTRY_STREAM_OPEN - 1] = AsEntry(&PxStreamOpen);
  table[QPW_ENTRY_STREAM_SECTION - 1] = AsEntry(&PxStreamSection);
  table[QPW_ENTRY_STREAM_READ - 1] = AsEntry(&PxStreamRead);
  table[QPW_ENTRY_STREAM_TELL - 1] = AsEntry(&PxStreamTell);
  table[QPW_ENTRY_STREAM_SEEK - 1] = AsEntry(&PxStreamSeek);
  table[QPW_ENTRY_GET_INFO - 1] = AsEntry(&PxGetInfo);
  table[QPW_ENTRY_GET_DATA - 1] = AsEntry(&PxGetData);
  table[QPW_ENTRY_SET_DATA - 1] = AsEntry(&PxSetData);
  table[QPW_ENTRY_LOCAL_UP - 1] = AsEntry(&PxLocalUp);
  table[QPW_ENTRY_LOCAL_DOWN - 1] = AsEntry(&PxLocalDown);
  table[QPW_ENTRY_ALLOC_PROC - 1] = AsEntry(&PxAllocProc);
  table[QPW_ENTRY_FREE_PROC - 1] = AsEntry(&PxFreeProc);
  table[QPW_ENTRY_SET_USER - 1] = AsEntry(&PxSetUser);
  table[QPW_ENTRY_SET_SO_RTN - 1] = AsEntry(&PxSetSoRtn);
  table[QPW_ENTRY_STREAM_CLOSE - 1] = AsEntry(&PxStreamClose);
  table[QPW_ENTRY_GET_SECTION_DATA - 1] = AsEntry(&PxGetSectionData);
  table[QPW_ENTRY_SET_SECTION_DATA - 1] = AsEntry(&PxSetSectionData);
  table[QPW_ENTRY_STREAM_READ_RECORD - 1] = AsEntry(&PxStreamReadRecord);
  // This entry is stored only if count reaches its number, so that a host with a shorter table
  // gets no write past its end.
  if (count >= QPW_ENTRY_DO_SPECIAL) {
    table[QPW_ENTRY_DO_SPECIAL - 1] = AsEntry(&PxDoSpecial);
  }
}

// Returns 1 when the item was written and 0 for an unknown item, which leaves the buffer as it
// was. The room needed depends on the item: two bytes for most, four for items 7 and 12, twelve
// for item 8 and nine for item 9.
QPW_API int32_t PxGetInfo(void *buffer, uint32_t item) {
  auto *out = static_cast<uint8_t *>(buffer);
  switch (item) {
    case 1:
      // The size of the buffer that PxGetData fills and PxSetData reads; item 11 gives the same
      // for the section data.
      qpw::PutU16(out, 0, QPW_SAVE_DATA_SIZE);
      return 1;
    case 2:
      qpw::PutU16(out, 0, QPW_ROUTINE_TABLE_OFFSET);
      return 1;
    case 3:
      qpw::PutU16(out, 0, 63);
      return 1;
    case 4:
      qpw::PutU16(out, 0, 400);
      return 1;
    case 5:
      qpw::PutU16(out, 0, 410);
      return 1;
    case 6:
      qpw::PutU16(out, 0, 2);
      return 1;
    case 7:
      qpw::PutU16(out, 0, QPW_FILE_ID_QPW);
      qpw::PutU16(out, 2, QPW_FILE_ID_QPW6);
      return 1;
    case 8:
      // The count covers 11 characters and the closing zero, so it must change with the text; item
      // 9 likewise copies 8 and a zero.
      std::memcpy(out, "Jun 22 1995", 12);
      return 1;
    case 9:
      std::memcpy(out, "09:02:23", 9);
      return 1;
    case 10:
      qpw::PutU16(out, 0, 0);
      return 1;
    case 11:
      qpw::PutU16(out, 0, QPW_SECTION_DATA_SIZE);
      return 1;
    case 12:
      qpw::PutU32(out, 0, 0x12345678u);
      return 1;
    default:
      return 0;
  }
}

}  // extern "C"
