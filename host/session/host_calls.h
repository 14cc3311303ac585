// The host routines of the public header as C callbacks. Each callback copies
// its arguments into a HostCall (the bytes of every record, body and text it
// was passed) and hands it to the handler installed for the notebook; the
// handler sets what the routine returns (and, for SoQueryHost, the answer).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/library/filter_api.h"
#include "qpwfilter.h"

namespace qpwhost {

struct HostCall {
  int32_t id = 0;  // SO_* routine id
  // Integer arguments in call order (user values excluded):
  //   EmitBreak kind, 0 | EmitTextCell count, more | EmitTextMore count, more |
  //   SetSectionType type | SetDateOrigin day, 0 | QueryHost question |
  //   PaletteEntry red, green, blue | DrawOp opcode, length | DrawAttr kind, length
  uint32_t args[3] = {0, 0, 0};
  // The record or body passed by pointer: DataCell 32 bytes, TextCellHeader 6,
  // ColumnInfo 48, drawing frame 20, DrawOp/DrawAttr body `length` bytes
  // (empty for a null body).
  std::vector<uint8_t> record{};
  // SetSectionName: the name up to its NUL; EmitTextCell/EmitTextMore: the
  // `count` bytes of the piece (empty for a null text).
  std::vector<uint8_t> text{};
  // Set by the handler: the routine's result (only SoEmitBreak's is read by
  // the library) and, for SoQueryHost, the value stored in *answer (it starts
  // as the value found there).
  int32_t result = 0;
  uint32_t answer = 0;
};

using HostHandler = std::function<void(HostCall &)>;

// Routines a handler takes straight from the library's arguments, without a
// HostCall: for one that needs nothing else of them. Each returns what its
// routine returns; a null one goes to the handler as a HostCall.
struct DirectRoutines {
  void *context = nullptr;
  int32_t (*dataCell)(const uint8_t *record, void *context) = nullptr;  // 32 bytes
  int32_t (*emitBreak)(uint32_t kind, uint32_t zero, void *context) = nullptr;
};

// The user values installed for one notebook's handler.
struct HostCallsHandle {
  uint32_t userA = 0;
  uint32_t userB = 0;
};

// The routine's name without "So" ("EmitBreak"), or nullptr for another id.
const char *RoutineName(int32_t id);

// Registers `handler` (and `direct`, which takes its routines' calls
// instead), installs a callback for every routine id with PxSetSoRtn and the
// handle's user values with PxSetUser. Call it after PxLocalUp (which empties
// the routine slots).
HostCallsHandle InstallHostCalls(const FilterApi &api, FilterState *state, HostHandler handler,
                                 const DirectRoutines &direct = {});

// Forgets the handler; later calls with these user values count as faults.
void RemoveHostCalls(HostCallsHandle handle);

// Number of routine calls so far, in the whole process, whose userA/userB were
// not the values of an installed handler. Each one is also reported on stderr
// and reaches no handler; a host program exits non-zero when this grows.
uint64_t UserValueFaults();

// Number of routine calls so far, in the whole process, that could not be
// handled for want of memory. Each one returned to the library at once (a
// break with 1, ending the read).
uint64_t AllocationFailures();

}  // namespace qpwhost
