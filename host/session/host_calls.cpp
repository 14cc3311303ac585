#include "host/session/host_calls.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace qpwhost {
namespace {

// The library passes two 32-bit user values to every routine, too narrow for
// a pointer on a 64-bit host. So the host keeps its handlers in this
// process-wide table and installs the index (offset by a base) as userA and a
// check value that changes with every installation as userB. It is the host's
// one global. Notebooks are read on several threads at once: the table is
// changed under its mutex only, and read without it, since a registration
// never moves nor is reused while it is live, and a call comes from the
// thread that reads with it. The table grows by blocks of slots, none of them
// ever moved or freed.
constexpr uint32_t kRoutineSlots = 64;
static_assert(SO_DRAW_ATTR < kRoutineSlots, "every routine id has a call of its own");

struct Registration {
  HostHandler handler;
  DirectRoutines direct;
  std::atomic<uint32_t> userB{0};
  std::atomic<bool> live{false};
  // The call being made, one for each routine. The library calls one routine
  // at a time for a notebook, so the calls reuse their buffers: a call costs
  // no allocation once the largest record has been seen, and a record of the
  // size its routine passed last is copied over it.
  HostCall calls[kRoutineSlots];
};

constexpr uint32_t kBlockSlots = 256;
constexpr uint32_t kBlocks = 256;  // registrations live at once: at most 65536

struct Block {
  std::atomic<Registration *> slots[kBlockSlots] = {};
};

struct Registry {
  std::mutex mutex;
  std::atomic<Block *> blocks[kBlocks] = {};
  uint32_t used = 0;  // slots handed out (under the mutex)
  uint32_t generation = 0;
};

// Constant-initialized: there before any code runs, and found without a
// check that it was made.
Registry gRegistry;

std::atomic<uint64_t> gFaults{0};
std::atomic<uint64_t> gAllocationFailures{0};

constexpr uint32_t kUserABase = 0x51500000u;
constexpr uint32_t kUserBMask = 0xA5C3E187u;

inline Registration *Slot(Registry &registry, uint32_t index) {
  if (index >= kBlocks * kBlockSlots) {
    return nullptr;
  }
  Block *block = registry.blocks[index / kBlockSlots].load(std::memory_order_acquire);
  return block != nullptr ? block->slots[index % kBlockSlots].load(std::memory_order_acquire)
                          : nullptr;
}

// The live registration of these user values, or nullptr.
inline Registration *Lookup(uint32_t userA, uint32_t userB) {
  Registration *r = userA >= kUserABase ? Slot(gRegistry, userA - kUserABase) : nullptr;
  return r != nullptr && r->live.load(std::memory_order_acquire) &&
                 r->userB.load(std::memory_order_relaxed) == userB
             ? r
             : nullptr;
}

// A slot that is not live, made where none is; under the mutex.
uint32_t FreeSlot(Registry &registry) {
  for (uint32_t index = 0; index < registry.used; ++index) {
    if (!Slot(registry, index)->live.load(std::memory_order_relaxed)) {
      return index;
    }
  }
  if (registry.used == kBlocks * kBlockSlots) {
    throw std::bad_alloc();
  }
  const uint32_t index = registry.used;
  std::atomic<Block *> &block = registry.blocks[index / kBlockSlots];
  if (block.load(std::memory_order_relaxed) == nullptr) {
    block.store(new Block, std::memory_order_release);
  }
  block.load(std::memory_order_relaxed)
      ->slots[index % kBlockSlots]
      .store(new Registration, std::memory_order_release);
  ++registry.used;
  return index;
}

// Copies a record or text the library passed into `to` (empty for none). A
// record of the size of the last one is copied over it.
inline void SetBytes(std::vector<uint8_t> *to, const void *data, size_t size) {
  if (data == nullptr || size == 0) {
    to->clear();
  } else {
    if (to->size() != size) {
      to->resize(size);
    }
    std::memcpy(to->data(), data, size);
  }
}

// The record and the text a routine passes (none by default).
struct Passed {
  const void *record = nullptr;
  size_t recordSize = 0;
  const void *text = nullptr;
  size_t textSize = 0;
};

// A call on its way to the handler installed with its user values; none
// when no handler is (the fault is counted and reported).
struct Routed {
  Registration *to = nullptr;
  HostCall *call = nullptr;
};

// Counts and reports a call with user values no handler was installed with.
__attribute__((noinline, cold)) void Fault(uint32_t userA, uint32_t userB, int32_t id) {
  gFaults.fetch_add(1);
  std::fprintf(stderr, "host routine So%s called with user values %u, %u that were not installed\n",
               RoutineName(id), userA, userB);
}

// The registration of these user values; a call with foreign ones is a fault.
inline Registration *Receiver(uint32_t userA, uint32_t userB, int32_t id) {
  Registration *to = Lookup(userA, userB);
  if (to == nullptr) {
    Fault(userA, userB, id);
  }
  return to;
}

// Sets up the HostCall of the routine for its handler (none for no handler).
Routed RouteTo(Registration *to, int32_t id, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0,
               const Passed &passed = {}) {
  if (to == nullptr) {
    return {};
  }
  HostCall &call = to->calls[static_cast<uint32_t>(id) % kRoutineSlots];
  call.id = id;
  call.args[0] = a0;
  call.args[1] = a1;
  call.args[2] = a2;
  SetBytes(&call.record, passed.record, passed.recordSize);
  SetBytes(&call.text, passed.text, passed.textSize);
  call.result = 0;
  call.answer = 0;
  return {to, &call};
}

// The same for the handler installed with these user values.
Routed Route(uint32_t userA, uint32_t userB, int32_t id, uint32_t a0 = 0, uint32_t a1 = 0,
             uint32_t a2 = 0, const Passed &passed = {}) {
  return RouteTo(Receiver(userA, userB, id), id, a0, a1, a2, passed);
}

// Hands the call to its handler; what the routine returns.
int32_t Finish(const Routed &routed) {
  if (routed.to == nullptr) {
    return 0;
  }
  routed.to->handler(*routed.call);
  return routed.call->result;
}

// Runs one callback. No exception may cross into the library, so a failed
// allocation is counted and the callback returns `onFailure` (1 from a
// break, which ends the read).
template <typename Body>
int32_t Guarded(int32_t onFailure, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    ++gAllocationFailures;
    return onFailure;
  }
}

// A sheet's cells and breaks are most of a reading's calls: taken by the
// direct routines where the handler has them.
int32_t EmitBreak(uint32_t kind, uint32_t zero, uint32_t userA, uint32_t userB) {
  return Guarded(1, [&] {
    Registration *to = Receiver(userA, userB, SO_EMIT_BREAK);
    if (to != nullptr && to->direct.emitBreak != nullptr) {
      return to->direct.emitBreak(kind, zero, to->direct.context);
    }
    return Finish(RouteTo(to, SO_EMIT_BREAK, kind, zero));
  });
}

int32_t EmitDataCell(const void *cell, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    Registration *to = Receiver(userA, userB, SO_EMIT_DATA_CELL);
    if (to != nullptr && to->direct.dataCell != nullptr) {
      return to->direct.dataCell(static_cast<const uint8_t *>(cell), to->direct.context);
    }
    return Finish(RouteTo(to, SO_EMIT_DATA_CELL, 0, 0, 0, {cell, QPW_DATA_CELL_SIZE}));
  });
}

int32_t EmitTextCell(const void *header, uint32_t count, const char *text, uint32_t more,
                     uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_EMIT_TEXT_CELL, count, more, 0,
                        {header, QPW_TEXT_CELL_HEADER_SIZE, text, count}));
  });
}

int32_t EmitTextMore(uint32_t count, const char *text, uint32_t more, uint32_t userA,
                     uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(
        Route(userA, userB, SO_EMIT_TEXT_MORE, count, more, 0, {nullptr, 0, text, count}));
  });
}

template <int32_t Id>
int32_t NoArg(uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] { return Finish(Route(userA, userB, Id)); });
}

int32_t EmitColumn(const void *column, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_EMIT_COLUMN, 0, 0, 0, {column, QPW_COLUMN_INFO_SIZE}));
  });
}

int32_t SetSectionType(uint32_t type, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] { return Finish(Route(userA, userB, SO_SET_SECTION_TYPE, type)); });
}

int32_t SetSectionName(const char *name, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_SET_SECTION_NAME, 0, 0, 0,
                        {nullptr, 0, name, name ? std::strlen(name) : 0}));
  });
}

int32_t SetDateOrigin(uint32_t day, uint32_t zero, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] { return Finish(Route(userA, userB, SO_SET_DATE_ORIGIN, day, zero)); });
}

int32_t QueryHost(uint32_t question, uint32_t *answer, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    const Routed routed = Route(userA, userB, SO_QUERY_HOST, question);
    if (routed.call == nullptr) {
      return 0;
    }
    routed.call->answer = answer ? *answer : 0;
    const int32_t result = Finish(routed);
    if (answer != nullptr) {
      *answer = routed.call->answer;
    }
    return result;
  });
}

int32_t PaletteEntry(uint32_t red, uint32_t green, uint32_t blue, uint32_t userA, uint32_t userB) {
  return Guarded(0,
                 [&] { return Finish(Route(userA, userB, SO_PALETTE_ENTRY, red, green, blue)); });
}

int32_t SetDrawingFrame(const void *frame, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_SET_DRAWING_FRAME, 0, 0, 0, {frame, QPW_FRAME_SIZE}));
  });
}

int32_t DrawOp(uint32_t opcode, uint32_t length, const void *body, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_DRAW_OP, opcode, length, 0, {body, length}));
  });
}

int32_t DrawAttr(uint32_t kind, uint32_t length, const void *body, uint32_t userA, uint32_t userB) {
  return Guarded(0, [&] {
    return Finish(Route(userA, userB, SO_DRAW_ATTR, kind, length, 0, {body, length}));
  });
}

// Each callback keeps its own type until it is stored in the routine slot.
template <typename Fn>
SoRoutine AsRoutine(Fn fn) {
  return reinterpret_cast<SoRoutine>(fn);
}

struct RoutineEntry {
  int32_t id;
  const char *name;
  SoRoutine routine;
};

const RoutineEntry kRoutines[] = {
    {SO_EMIT_BREAK, "EmitBreak", AsRoutine<SoEmitBreakFn>(EmitBreak)},
    {SO_EMIT_DATA_CELL, "EmitDataCell", AsRoutine<SoEmitDataCellFn>(EmitDataCell)},
    {SO_EMIT_TEXT_CELL, "EmitTextCell", AsRoutine<SoEmitTextCellFn>(EmitTextCell)},
    {SO_EMIT_TEXT_MORE, "EmitTextMore", AsRoutine<SoEmitTextMoreFn>(EmitTextMore)},
    {SO_BEGIN_COLUMNS, "BeginColumns", AsRoutine<SoNoArgFn>(NoArg<SO_BEGIN_COLUMNS>)},
    {SO_EMIT_COLUMN, "EmitColumn", AsRoutine<SoEmitColumnFn>(EmitColumn)},
    {SO_END_COLUMNS, "EndColumns", AsRoutine<SoNoArgFn>(NoArg<SO_END_COLUMNS>)},
    {SO_SET_SECTION_TYPE, "SetSectionType", AsRoutine<SoSetSectionTypeFn>(SetSectionType)},
    {SO_SET_SECTION_NAME, "SetSectionName", AsRoutine<SoSetSectionNameFn>(SetSectionName)},
    {SO_SET_DATE_ORIGIN, "SetDateOrigin", AsRoutine<SoSetDateOriginFn>(SetDateOrigin)},
    {SO_QUERY_HOST, "QueryHost", AsRoutine<SoQueryHostFn>(QueryHost)},
    {SO_BEGIN_PALETTE, "BeginPalette", AsRoutine<SoNoArgFn>(NoArg<SO_BEGIN_PALETTE>)},
    {SO_PALETTE_ENTRY, "PaletteEntry", AsRoutine<SoPaletteEntryFn>(PaletteEntry)},
    {SO_END_PALETTE, "EndPalette", AsRoutine<SoNoArgFn>(NoArg<SO_END_PALETTE>)},
    {SO_SET_DRAWING_FRAME, "SetDrawingFrame", AsRoutine<SoSetDrawingFrameFn>(SetDrawingFrame)},
    {SO_DRAW_OP, "DrawOp", AsRoutine<SoDrawOpFn>(DrawOp)},
    {SO_DRAW_ATTR, "DrawAttr", AsRoutine<SoDrawAttrFn>(DrawAttr)},
};

}  // namespace

const char *RoutineName(int32_t id) {
  for (const RoutineEntry &entry : kRoutines) {
    if (entry.id == id) {
      return entry.name;
    }
  }
  return nullptr;
}

HostCallsHandle InstallHostCalls(const FilterApi &api, FilterState *state, HostHandler handler,
                                 const DirectRoutines &direct) {
  HostCallsHandle handle;
  {
    Registry &registry = gRegistry;
    std::lock_guard<std::mutex> lock(registry.mutex);
    const uint32_t index = FreeSlot(registry);
    handle.userA = kUserABase + index;
    handle.userB = kUserBMask ^ ++registry.generation;
    Registration *registration = Slot(registry, index);
    registration->handler = std::move(handler);
    registration->direct = direct;
    registration->userB.store(handle.userB, std::memory_order_relaxed);
    registration->live.store(true, std::memory_order_release);
  }
  for (const RoutineEntry &entry : kRoutines) {
    api.setSoRtn(entry.id, entry.routine, state);
  }
  api.setUser(handle.userA, handle.userB, state);
  return handle;
}

void RemoveHostCalls(HostCallsHandle handle) {
  Registry &registry = gRegistry;
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (Registration *r = Lookup(handle.userA, handle.userB)) {
    r->live.store(false, std::memory_order_release);
    r->handler = nullptr;
    r->direct = DirectRoutines{};
    for (HostCall &call : r->calls) {
      call = HostCall{};
    }
  }
}

uint64_t UserValueFaults() {
  return gFaults.load();
}

uint64_t AllocationFailures() {
  return gAllocationFailures.load();
}

}  // namespace qpwhost
