/*
 * Turns the promises of the library's interface into assertions, one function for each kind of
 * host routine, and aborts at the first that does not hold. The routine checks begin with Enter,
 * which compares the user values and counts the call; then they test the arguments and read the
 * records through Touch. HostChecks carries the state between calls: whether a text still has
 * pieces to come, whether column descriptions are open, and the section type that sets the limit
 * of a name. One HostChecks therefore has to see the calls in the order in which the library makes
 * them.
 */
#include "fuzz/host_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/byte_order.h"
#include "core/filter_state.h"
#include "qpwfilter.h"

namespace qpwfuzz {
namespace {

constexpr size_t kSheetNameMax = 19;
constexpr size_t kColumnNameBytes = 40;
constexpr uint32_t kMaxColumnsPerSheet = 256;
// No drawing body comes near this: the largest is a point list of 128 points.
constexpr uint32_t kMaxDrawBody = 4096;

// Counts the call after checking the user values that every routine gets last.
void Enter(HostChecks *c, uint32_t a, uint32_t b) {
  Expect(a == c->userA && b == c->userB, "a routine gets the user values of its block");
  ++c->calls;
}

// Adding every byte to sink gives the reads a use, so that the loop is not dropped as dead code
// and a record shorter than count reaches the address sanitizer. The sum may wrap, and its value
// means nothing. With count 0 nothing is read, so bytes may then be null.
void Touch(HostChecks *c, const void *bytes, size_t count) {
  const auto *p = static_cast<const uint8_t *>(bytes);
  for (size_t i = 0; i < count; ++i) {
    c->sink += p[i];
  }
}

void ExpectNoTextPending(const HostChecks *c) {
  Expect(!c->textPending, "a text's pieces come one after another");
}

bool KnownOpcode(uint32_t opcode) {
  switch (opcode) {
    case QPW_OP_ELLIPSE:
    case QPW_OP_LINE:
    case QPW_OP_POLYGON_BEGIN:
    case QPW_OP_POLYGON_END:
    case QPW_OP_RECTANGLE:
    case QPW_OP_PATH_BEGIN:
    case QPW_OP_PATH_END:
    case QPW_OP_PATH_DRAW:
    case QPW_OP_TEXT:
    case QPW_OP_POLYGON_POINTS:
    case QPW_OP_ARC:
    case QPW_OP_PIE_SLICE:
    case QPW_OP_ARC_REVERSE:
    case QPW_OP_PIE_LABEL:
      return true;
    default:
      return false;
  }
}

void CheckTextPiece(HostChecks *c, uint32_t count, const char *text, uint32_t more) {
  Expect(count <= static_cast<uint32_t>(qpw::kTextBufSize), "a text piece fits the text buffer");
  Expect(more <= 1, "the continuation flag is 0 or 1");
  Expect(text != nullptr, "a text piece has its bytes");
  // count alone gives the length and no NUL has to follow, so the search is limited to count
  // bytes, which were bounded above.
  Expect(std::memchr(text, 0, count) == nullptr, "a text piece holds no NUL");
  Touch(c, text, count);
  // A text in three pieces carries the flags 1, 1 and 0; only the last one clears the state that
  // ExpectNoTextPending tests.
  c->textPending = more == 1;
}

}  // namespace

// The abort makes the fuzzer stop and keep the input that broke the contract.
void Fail(const char *what) {
  std::fprintf(stderr, "qpwfuzz: broken contract: %s\n", what);
  std::abort();
}

void Expect(bool condition, const char *what) {
  if (!condition) {
    Fail(what);
  }
}

// With three bytes, next runs 0, 1, 2 and then 0 again. An empty script returns before bytes is
// touched, as the pointer may be null there.
uint8_t Script::Take(uint8_t fallback) {
  if (size == 0) {
    return fallback;
  }
  const uint8_t value = bytes[next];
  next = next + 1 == size ? 0 : next + 1;
  return value;
}

Script MakeScript(const uint8_t *bytes, size_t size) {
  Script script;
  script.bytes = bytes;
  script.size = size;
  return script;
}

// A filled OpenInfo is demanded for the error statuses too, not only for QPW_OK. The 24 bytes
// compared are the name's 23 characters and its NUL.
void CheckOpenResult(int16_t result, const uint8_t *info) {
  Expect(result == QPW_OK || result == QPW_ERR_VERSION || result == QPW_ERR_NO_SHEET ||
             result == QPW_ERR_RECORD_75 || result == QPW_ERR_MEMORY,
         "PxStreamOpen returns one of its statuses");
  Expect(qpw::GetU16(info, QPW_OPEN_INFO_MAGIC) == 121 &&
             qpw::GetU16(info, QPW_OPEN_INFO_VERSION) == 3 &&
             std::memcmp(info + QPW_OPEN_INFO_NAME, "Quattro Pro for Windows", 24) == 0,
         "PxStreamOpen fills OpenInfo");
}

void CheckBreak(HostChecks *c, uint32_t kind, uint32_t zero, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  ExpectNoTextPending(c);
  Expect(kind == QPW_BREAK_LAST_SECTION || kind == QPW_BREAK_SECTION || kind == QPW_BREAK_CELL ||
             kind == QPW_BREAK_DRAWING,
         "a break is of kind 2, 3, 4 or 10");
  Expect(zero == 0, "a break's second argument is 0");
}

// The answer is the host's to fill, so only the pointer is tested and the value behind it is not
// read.
void CheckQuery(HostChecks *c, uint32_t question, const uint32_t *answer, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(question == 1 && answer != nullptr,
         "the host is asked question 1 with room for the answer");
}

void CheckDataCell(HostChecks *c, const void *cell, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  ExpectNoTextPending(c);
  Expect(cell != nullptr, "a data cell is passed");
  Touch(c, cell, QPW_DATA_CELL_SIZE);
  const auto *bytes = static_cast<const uint8_t *>(cell);
  const uint16_t kind = qpw::GetU16(bytes, QPW_CELL_KIND);
  Expect(qpw::GetU16(bytes, QPW_CELL_SIZE_FIELD) == QPW_DATA_CELL_SIZE, "a data cell says 32");
  Expect(kind == QPW_CELL_INTEGER || kind == QPW_CELL_FLOAT || kind == QPW_CELL_EMPTY,
         "a data cell is of kind 0, 4 or 9");
  // The fields are unsigned, so an upper bound is enough: display type 7 passes and 8 fails.
  Expect(qpw::GetU16(bytes, QPW_CELL_DISPLAY_TYPE) <= QPW_DISPLAY_TIME,
         "a data cell's display type is 0 to 7");
  Expect(qpw::GetU16(bytes, QPW_CELL_ALIGNMENT) <= QPW_ALIGN_CENTRE,
         "a data cell's alignment is 0, 1 or 2");
}

void CheckTextCell(HostChecks *c, const void *header, uint32_t count, const char *text,
                   uint32_t more, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  ExpectNoTextPending(c);
  Expect(header != nullptr, "a text cell has its header");
  Touch(c, header, QPW_TEXT_CELL_HEADER_SIZE);
  const auto *bytes = static_cast<const uint8_t *>(header);
  Expect(qpw::GetU16(bytes, QPW_TEXT_SIZE_FIELD) == QPW_TEXT_CELL_HEADER_SIZE,
         "a text cell header says 6");
  Expect(qpw::GetU16(bytes, QPW_TEXT_ALIGNMENT) <= QPW_ALIGN_CENTRE,
         "a text cell's alignment is 0, 1 or 2");
  CheckTextPiece(c, count, text, more);
}

// Needs a pending text where the cell and break checks refuse one; the piece may in turn announce
// another.
void CheckTextMore(HostChecks *c, uint32_t count, const char *text, uint32_t more, uint32_t a,
                   uint32_t b) {
  Enter(c, a, b);
  Expect(c->textPending, "SoEmitTextMore follows a piece that said more follow");
  CheckTextPiece(c, count, text, more);
}

void CheckColumnsBegin(HostChecks *c, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(!c->columnsOpen, "column descriptions do not nest");
  c->columnsOpen = true;
  // The count starts again with each begin, so the limit applies to one block of descriptions and
  // not to the whole notebook.
  c->columns = 0;
}

void CheckColumn(HostChecks *c, const void *column, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(c->columnsOpen, "a column description comes between begin and end");
  // The count rises inside the check: the 256th description passes and the 257th fails.
  Expect(++c->columns <= kMaxColumnsPerSheet, "a sheet has at most 256 columns");
  Expect(column != nullptr, "a column description is passed");
  Touch(c, column, QPW_COLUMN_INFO_SIZE);
  const auto *bytes = static_cast<const uint8_t *>(column);
  Expect(qpw::GetU16(bytes, QPW_COLUMN_SIZE_FIELD) == QPW_COLUMN_INFO_SIZE,
         "a column description says 48");
  Expect(std::memchr(bytes + QPW_COLUMN_NAME, 0, kColumnNameBytes) != nullptr,
         "a column name ends within its field");
}

void CheckColumnsEnd(HostChecks *c, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(c->columnsOpen, "SoEndColumns follows SoBeginColumns");
  c->columnsOpen = false;
}

void CheckSectionType(HostChecks *c, uint32_t type, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  ExpectNoTextPending(c);
  Expect(!c->columnsOpen, "a section starts after the column descriptions ended");
  Expect(type == QPW_SECTION_SHEET || type == QPW_SECTION_GRAPH, "a section is a sheet or a graph");
  c->sectionType = type;
}

void CheckSectionName(HostChecks *c, const char *name, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(name != nullptr, "a section name is passed");
  // For a sheet the limit is 19, so the NUL must be among the first 20 bytes; for a graph it must
  // be among the first kGraphNameSize. The type comes from the last CheckSectionType, which
  // therefore has to run first.
  const size_t limit = c->sectionType == QPW_SECTION_GRAPH
                           ? static_cast<size_t>(qpw::kGraphNameSize) - 1
                           : kSheetNameMax;
  const void *end = std::memchr(name, 0, limit + 1);
  Expect(end != nullptr, "a section name is NUL-terminated within its length");
  Touch(c, name, static_cast<size_t>(static_cast<const char *>(end) - name));
}

void CheckDateOrigin(HostChecks *c, uint32_t day, uint32_t zero, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(day == QPW_DATE_ORIGIN_JULIAN_DAY && zero == 0, "the date origin is 2415019, 0");
}

void CheckPlain(HostChecks *c, uint32_t a, uint32_t b) {
  Enter(c, a, b);
}

void CheckPaletteEntry(HostChecks *c, uint32_t red, uint32_t green, uint32_t blue, uint32_t a,
                       uint32_t b) {
  Enter(c, a, b);
  // The components arrive as 32-bit values, so a stray bit above the low eight shows up here.
  Expect(red <= 255 && green <= 255 && blue <= 255, "a palette entry holds byte values");
}

void CheckFrame(HostChecks *c, const void *frame, uint32_t a, uint32_t b) {
  Enter(c, a, b);
  Expect(frame != nullptr, "a drawing frame is passed");
  Touch(c, frame, QPW_FRAME_SIZE);
  const auto *bytes = static_cast<const uint8_t *>(frame);
  // These five fields have fixed values; any other bytes of the frame are read by Touch but not
  // judged.
  Expect(qpw::GetU16(bytes, QPW_FRAME_SIZE_FIELD) == QPW_FRAME_SIZE &&
             qpw::GetU16(bytes, QPW_FRAME_UNITS_X) == 144 &&
             qpw::GetU16(bytes, QPW_FRAME_UNITS_Y) == 144 &&
             qpw::GetU16(bytes, QPW_FRAME_MODE) == 2 &&
             qpw::GetU32(bytes, QPW_FRAME_BACKGROUND) == 0xFFFFFFu,
         "a drawing frame has its fixed fields");
}

void CheckDrawOp(HostChecks *c, uint32_t opcode, uint32_t length, const void *body, uint32_t a,
                 uint32_t b) {
  Enter(c, a, b);
  Expect(KnownOpcode(opcode), "a drawing opcode is one of the stream's");
  // Tested before Touch, so a wild length fails with its own message instead of as a read past the
  // body.
  Expect(length <= kMaxDrawBody, "a drawing body is of a sensible length");
  Expect(length == 0 || body != nullptr, "a drawing body with a length has its bytes");
  Touch(c, body, length);
}

void CheckDrawAttr(HostChecks *c, uint32_t kind, uint32_t length, const void *body, uint32_t a,
                   uint32_t b) {
  Enter(c, a, b);
  Expect(kind == QPW_ATTR_FONT || kind == QPW_ATTR_PEN || kind == QPW_ATTR_BRUSH ||
             kind == QPW_ATTR_HATCH_BACKGROUND,
         "a drawing attribute is one of the stream's");
  Expect(length <= kMaxDrawBody, "an attribute body is of a sensible length");
  Expect(length == 0 || body != nullptr, "an attribute body with a length has its bytes");
  Touch(c, body, length);
}

}  // namespace qpwfuzz
