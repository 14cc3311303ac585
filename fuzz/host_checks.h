// The checking host of the fuzz harness: every routine the library calls
// checks what the interface promises about its arguments and reads every byte
// of the records it is given (so that the address sanitizer sees them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qpwfuzz {

constexpr size_t kLocalBufferBytes = 2048;

// Reports `what` on stderr and aborts.
[[noreturn]] void Fail(const char *what);
// Fails with `what` unless `condition` holds.
void Expect(bool condition, const char *what);

// The host's answers, taken one byte after another and cyclically.
struct Script {
  const uint8_t *bytes = nullptr;
  size_t size = 0;
  size_t next = 0;
  // The next byte, or `fallback` for an empty script.
  uint8_t Take(uint8_t fallback);
};
Script MakeScript(const uint8_t *bytes, size_t size);

// What the checks remember between calls.
struct HostChecks {
  uint32_t userA = 0;  // the user values installed in the block being read
  uint32_t userB = 0;
  uint32_t calls = 0;        // host routine calls so far
  bool textPending = false;  // the last text piece said that more follow
  bool columnsOpen = false;  // between SoBeginColumns and SoEndColumns
  uint32_t columns = 0;      // SoEmitColumn calls since SoBeginColumns
  uint32_t sectionType = 0;
  uint32_t sink = 0;  // every byte read from a record ends up here
};

// PxStreamOpen's result is one of its statuses and OpenInfo is filled.
void CheckOpenResult(int16_t result, const uint8_t *info);

void CheckBreak(HostChecks *c, uint32_t kind, uint32_t zero, uint32_t a, uint32_t b);
void CheckQuery(HostChecks *c, uint32_t question, const uint32_t *answer, uint32_t a, uint32_t b);
void CheckDataCell(HostChecks *c, const void *cell, uint32_t a, uint32_t b);
void CheckTextCell(HostChecks *c, const void *header, uint32_t count, const char *text,
                   uint32_t more, uint32_t a, uint32_t b);
void CheckTextMore(HostChecks *c, uint32_t count, const char *text, uint32_t more, uint32_t a,
                   uint32_t b);
void CheckColumnsBegin(HostChecks *c, uint32_t a, uint32_t b);
void CheckColumn(HostChecks *c, const void *column, uint32_t a, uint32_t b);
void CheckColumnsEnd(HostChecks *c, uint32_t a, uint32_t b);
void CheckSectionType(HostChecks *c, uint32_t type, uint32_t a, uint32_t b);
void CheckSectionName(HostChecks *c, const char *name, uint32_t a, uint32_t b);
void CheckDateOrigin(HostChecks *c, uint32_t day, uint32_t zero, uint32_t a, uint32_t b);
// A routine without arguments of its own (the palette's begin and end).
void CheckPlain(HostChecks *c, uint32_t a, uint32_t b);
void CheckPaletteEntry(HostChecks *c, uint32_t red, uint32_t green, uint32_t blue, uint32_t a,
                       uint32_t b);
void CheckFrame(HostChecks *c, const void *frame, uint32_t a, uint32_t b);
void CheckDrawOp(HostChecks *c, uint32_t opcode, uint32_t length, const void *body, uint32_t a,
                 uint32_t b);
void CheckDrawAttr(HostChecks *c, uint32_t kind, uint32_t length, const void *body, uint32_t a,
                   uint32_t b);

}  // namespace qpwfuzz
