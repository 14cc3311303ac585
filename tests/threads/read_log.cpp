/*
 * Plays the host to the notebook library: serves it a byte vector as a file and keeps its calls as
 * lines of text. ReadWithLog builds a ReadLog on its stack, hands over the file operations and the
 * routines of kRoutines, then lets ReadSections drive the reading. EmitBreak also steers
 * ReadSections, through the two break fields. The library must not use the log's address after
 * ReadWithLog returns, so the state block is freed before that.
 */
#include "read_log.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "qpwfilter.h"

namespace qpwtest {
namespace {

// A bound on PxStreamRead calls, so that a faulty library cannot hang the test.
constexpr uint32_t kMaxReads = 1u << 20;

struct ReadLog {
  HostFile host;  // first: the library's HostFile pointer is this object
  // Borrowed from the caller's vector, which has to stay unchanged until ReadWithLog returns.
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  CallLog lines;
  uint32_t endBreak = 0;      // kind of the section break that ended the read (0: none)
  uint32_t breaksInRead = 0;  // breaks of any kind in the current PxStreamRead
};
// Standard layout gives the first member the address of the whole object, which the cast in
// LogOf(HostFile *) needs. The check does not see the order of the fields: with another field
// before host it would still pass.
static_assert(std::is_standard_layout_v<ReadLog>, "ReadLog must start with its HostFile");

// The two user values are the low and the high half of the log's address.
void UserValues(const ReadLog *log, uint32_t *userA, uint32_t *userB) {
  // Widened first, as shifting a 32-bit uintptr_t by 32 would be undefined. The address
  // 0x7F1234567890 gives userA 0x34567890 and userB 0x7F12.
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(log));
  *userA = static_cast<uint32_t>(address);
  *userB = static_cast<uint32_t>(address >> 32);
}

ReadLog *LogOf(uint32_t userA, uint32_t userB) {
  const uint64_t address = (uint64_t{userB} << 32) | userA;
  return reinterpret_cast<ReadLog *>(static_cast<uintptr_t>(address));
}

ReadLog *LogOf(HostFile *file) {
  return reinterpret_cast<ReadLog *>(file);
}

// "name a0 a1 ...", then the hex of each byte run, "-" for a null pointer.
struct Line {
  std::string text;
  explicit Line(const char *name) : text(name) {}
  Line &Arg(int64_t value) {
    text += ' ';
    text += std::to_string(value);
    return *this;
  }
  // A null pointer gives "-" whatever the size, while a run of no bytes gives just the space, so
  // the log tells the two apart.
  Line &Bytes(const void *data, size_t size) {
    text += ' ';
    text += data == nullptr ? "-" : Hex(data, size);
    return *this;
  }
};

// Takes the text out of `line`, which is spent afterwards. The result goes back to the library;
// only EmitBreak passes one of its own.
int32_t Add(uint32_t userA, uint32_t userB, Line &line, int32_t result = 0) {
  LogOf(userA, userB)->lines.push_back(std::move(line.text));
  return result;
}

size_t TextLength(const char *text) {
  return text == nullptr ? 0 : std::strlen(text);
}

// Counts breaks of every kind, so that ReadSections can tell a read that emitted none, but stores
// only the two section kinds, since a nonzero endBreak ends the loop over the section's reads.
int32_t EmitBreak(uint32_t kind, uint32_t zero, uint32_t userA, uint32_t userB) {
  ReadLog *log = LogOf(userA, userB);
  ++log->breaksInRead;
  const bool sectionEnd = kind == QPW_BREAK_SECTION || kind == QPW_BREAK_LAST_SECTION;
  if (sectionEnd) {
    log->endBreak = kind;
  }
  Line line("EmitBreak");
  return Add(userA, userB, line.Arg(kind).Arg(zero), sectionEnd ? 1 : 0);
}

int32_t EmitDataCell(const void *cell, uint32_t userA, uint32_t userB) {
  Line line("EmitDataCell");
  return Add(userA, userB, line.Bytes(cell, QPW_DATA_CELL_SIZE));
}

int32_t EmitTextCell(const void *header, uint32_t count, const char *text, uint32_t more,
                     uint32_t userA, uint32_t userB) {
  Line line("EmitTextCell");
  line.Bytes(header, QPW_TEXT_CELL_HEADER_SIZE).Arg(count).Bytes(text, count).Arg(more);
  return Add(userA, userB, line);
}

int32_t EmitTextMore(uint32_t count, const char *text, uint32_t more, uint32_t userA,
                     uint32_t userB) {
  Line line("EmitTextMore");
  return Add(userA, userB, line.Arg(count).Bytes(text, count).Arg(more));
}

// Makes one function per name, so that each can stand in kRoutines under its own id.
template <const char *kName>
int32_t NoArg(uint32_t userA, uint32_t userB) {
  Line line(kName);
  return Add(userA, userB, line);
}
constexpr char kBeginColumns[] = "BeginColumns";
constexpr char kEndColumns[] = "EndColumns";
constexpr char kBeginPalette[] = "BeginPalette";
constexpr char kEndPalette[] = "EndPalette";

int32_t EmitColumn(const void *column, uint32_t userA, uint32_t userB) {
  Line line("EmitColumn");
  return Add(userA, userB, line.Bytes(column, QPW_COLUMN_INFO_SIZE));
}

int32_t SetSectionType(uint32_t type, uint32_t userA, uint32_t userB) {
  Line line("SetSectionType");
  return Add(userA, userB, line.Arg(type));
}

int32_t SetSectionName(const char *name, uint32_t userA, uint32_t userB) {
  Line line("SetSectionName");
  return Add(userA, userB, line.Bytes(name, TextLength(name)));
}

int32_t SetDateOrigin(uint32_t day, uint32_t zero, uint32_t userA, uint32_t userB) {
  Line line("SetDateOrigin");
  return Add(userA, userB, line.Arg(day).Arg(zero));
}

// Question 1 is answered with every column, 0 to 255.
int32_t QueryHost(uint32_t question, uint32_t *answer, uint32_t userA, uint32_t userB) {
  // The answer is stored before the line is built, so the log shows what the library gets back:
  // 0x00FF0000, as "0000ff00" on a little-endian machine. Other questions leave *answer as it
  // came.
  if (question == 1 && answer != nullptr) {
    *answer = 255u << 16;
  }
  Line line("QueryHost");
  return Add(userA, userB, line.Arg(question).Bytes(answer, sizeof *answer));
}

int32_t PaletteEntry(uint32_t red, uint32_t green, uint32_t blue, uint32_t userA, uint32_t userB) {
  Line line("PaletteEntry");
  return Add(userA, userB, line.Arg(red).Arg(green).Arg(blue));
}

int32_t SetDrawingFrame(const void *frame, uint32_t userA, uint32_t userB) {
  Line line("SetDrawingFrame");
  return Add(userA, userB, line.Bytes(frame, QPW_FRAME_SIZE));
}

int32_t DrawOp(uint32_t opcode, uint32_t length, const void *body, uint32_t userA, uint32_t userB) {
  Line line("DrawOp");
  return Add(userA, userB, line.Arg(opcode).Arg(length).Bytes(body, length));
}

int32_t DrawAttr(uint32_t kind, uint32_t length, const void *body, uint32_t userA, uint32_t userB) {
  Line line("DrawAttr");
  return Add(userA, userB, line.Arg(kind).Arg(length).Bytes(body, length));
}

struct Routine {
  int32_t id;
  SoRoutine routine;
};

// The cast drops each routine's parameter list, so the compiler cannot notice an id paired with
// the wrong routine.
const Routine kRoutines[] = {
    {SO_EMIT_BREAK, reinterpret_cast<SoRoutine>(&EmitBreak)},
    {SO_EMIT_DATA_CELL, reinterpret_cast<SoRoutine>(&EmitDataCell)},
    {SO_EMIT_TEXT_CELL, reinterpret_cast<SoRoutine>(&EmitTextCell)},
    {SO_EMIT_TEXT_MORE, reinterpret_cast<SoRoutine>(&EmitTextMore)},
    {SO_BEGIN_COLUMNS, reinterpret_cast<SoRoutine>(&NoArg<kBeginColumns>)},
    {SO_EMIT_COLUMN, reinterpret_cast<SoRoutine>(&EmitColumn)},
    {SO_END_COLUMNS, reinterpret_cast<SoRoutine>(&NoArg<kEndColumns>)},
    {SO_SET_SECTION_TYPE, reinterpret_cast<SoRoutine>(&SetSectionType)},
    {SO_SET_SECTION_NAME, reinterpret_cast<SoRoutine>(&SetSectionName)},
    {SO_SET_DATE_ORIGIN, reinterpret_cast<SoRoutine>(&SetDateOrigin)},
    {SO_QUERY_HOST, reinterpret_cast<SoRoutine>(&QueryHost)},
    {SO_BEGIN_PALETTE, reinterpret_cast<SoRoutine>(&NoArg<kBeginPalette>)},
    {SO_PALETTE_ENTRY, reinterpret_cast<SoRoutine>(&PaletteEntry)},
    {SO_END_PALETTE, reinterpret_cast<SoRoutine>(&NoArg<kEndPalette>)},
    {SO_SET_DRAWING_FRAME, reinterpret_cast<SoRoutine>(&SetDrawingFrame)},
    {SO_DRAW_OP, reinterpret_cast<SoRoutine>(&DrawOp)},
    {SO_DRAW_ATTR, reinterpret_cast<SoRoutine>(&DrawAttr)},
};

int32_t UnusedOp(HostFile *file) {
  LogOf(file)->lines.push_back("file: unused operation");
  return -1;
}

// Delivers what is left if that is less than wanted, and still returns 0: at position 8 of 10
// bytes, a request for 4 logs "file: read 8 4 2".
int32_t ReadOp(HostFile *file, void *dest, uint32_t wanted, uint32_t *got) {
  ReadLog *log = LogOf(file);
  // A seek may have gone past the end; without the test the unsigned difference would wrap to a
  // huge count.
  const size_t left = log->pos < log->size ? log->size - log->pos : 0;
  const size_t count = std::min<size_t>(left, wanted);
  // An empty vector's data may be null, which memcpy must not get even for no bytes.
  if (count > 0) {
    std::memcpy(dest, log->data + log->pos, count);
  }
  *got = static_cast<uint32_t>(count);
  Line line("file: read");
  log->lines.push_back(line.Arg(static_cast<uint32_t>(log->pos)).Arg(wanted).Arg(*got).text);
  log->pos += count;
  return 0;
}

// Mode 0 counts from the start and mode 2 from the end, so -10 in 100 bytes leads to 90. A refused
// seek is logged too and leaves the position alone.
int32_t SeekOp(HostFile *file, uint32_t mode, int32_t offset) {
  ReadLog *log = LogOf(file);
  Line line("file: seek");
  log->lines.push_back(line.Arg(mode).Arg(offset).text);
  // Done in 64 bits, so that size plus offset cannot overflow before the range test; the upper
  // bound keeps the new position within the 32 bits TellOp reports.
  const int64_t base = mode == 2 ? static_cast<int64_t>(log->size) : 0;
  const int64_t target = base + offset;
  if ((mode != 0 && mode != 2) || target < 0 || target > int64_t{UINT32_MAX}) {
    return -1;
  }
  log->pos = static_cast<size_t>(target);
  return 0;
}

int32_t TellOp(HostFile *file, uint32_t *pos) {
  ReadLog *log = LogOf(file);
  *pos = static_cast<uint32_t>(log->pos);
  Line line("file: tell");
  log->lines.push_back(line.Arg(*pos).text);
  return 0;
}

void Note(ReadLog *log, const char *entry, int32_t result) {
  Line line(entry);
  log->lines.push_back(line.Arg(result).text);
}

// PxStreamSection and PxStreamRead until the last section's break.
void ReadSections(LocalFile *file, FilterState *st, ReadLog *log) {
  uint32_t reads = 0;
  while (reads < kMaxReads) {
    Note(log, "PxStreamSection", PxStreamSection(file, st));
    // Cleared here, or the previous section's break would end this one before its first read.
    log->endBreak = 0;
    while (log->endBreak == 0) {
      if (reads++ == kMaxReads) {
        log->lines.push_back("too many reads");
        return;
      }
      log->breaksInRead = 0;
      Note(log, "PxStreamRead", PxStreamRead(file, st));
      // Without a break endBreak is still 0, so the loop would just call again; the log ends here
      // instead.
      if (log->breaksInRead == 0) {
        log->lines.push_back("a read without a break");
        return;
      }
    }
    if (log->endBreak == QPW_BREAK_LAST_SECTION) {
      return;
    }
  }
}

}  // namespace

std::string Hex(const void *data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto *bytes = static_cast<const uint8_t *>(data);
  std::string out;
  out.reserve(2 * size);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

CallLog ReadWithLog(const std::vector<uint8_t> &bytes) {
  ReadLog log;
  log.host = HostFile{UnusedOp, ReadOp, UnusedOp, SeekOp, TellOp};
  log.data = bytes.data();
  log.size = bytes.size();
  FilterState *st = PxAllocProc();
  if (st == nullptr) {
    return {"no state block"};
  }
  LocalFile *file = nullptr;
  PxLocalUp(&log.host, &file, st);
  if (file == nullptr) {
    PxFreeProc(st);
    return {"no LocalFile"};
  }
  for (const Routine &r : kRoutines) {
    PxSetSoRtn(r.id, r.routine, st);
  }
  // Set before PxStreamOpen, as a routine called without these values could not find the log.
  uint32_t userA = 0;
  uint32_t userB = 0;
  UserValues(&log, &userA, &userB);
  PxSetUser(userA, userB, st);
  // The version word lies at offset 4, low byte first: 0x02, 0x10 is 0x1002. Input of fewer than 6
  // bytes is opened under the other id.
  const bool qpw6 = bytes.size() >= 6 && bytes[4] == 0x02 && bytes[5] == 0x10;
  // Zeroed so that bytes the library leaves alone are logged the same in every run.
  uint8_t info[QPW_OPEN_INFO_SIZE] = {};
  const int16_t opened = PxStreamOpen(file, qpw6 ? QPW_FILE_ID_QPW6 : QPW_FILE_ID_QPW, 0, info, st);
  Line line("PxStreamOpen");
  log.lines.push_back(line.Arg(opened).Bytes(info, sizeof info).text);
  if (opened >= 0) {
    ReadSections(file, st, &log);
  }
  PxStreamClose(file, st);
  HostFile *returned = nullptr;
  PxLocalDown(file, &returned, st);
  PxFreeProc(st);
  if (returned != &log.host) {
    log.lines.push_back("PxLocalDown returned another HostFile");
  }
  return std::move(log.lines);
}

}  // namespace qpwtest
