#include "notebook/prescan.h"

#include "input/local_file.h"
#include "notebook/custom_format.h"
#include "notebook/graph_list.h"
#include "notebook/record_types.h"

namespace qpw {
namespace {

// The name of the graph the program keeps for itself; a graph-name record
// whose body is exactly this text and its NUL is not a graph definition.
constexpr char kActiveGraphName[] = "<Active Graph>";
constexpr uint16_t kActiveGraphBodySize = sizeof kActiveGraphName;

// The type bytes of a graph-end mark record as they stand in the file.
constexpr uint16_t kGraphEndMarkLow = kRecGraphEndMark & 0xFFu;
constexpr uint16_t kGraphEndMarkHigh = kRecGraphEndMark >> 8;

// Bytes of a font record read before its attribute byte, and with it.
constexpr int32_t kFontBodyRead = 3;

void Skip(int32_t count, LocalFile *file) {
  LocalSeek(file, count, kSeekCurrent);
}

// Scans forward from right after a graph-end record's header for the header
// of a type-804 record whose length is 0, 16 or 32, and skips that length.
// false when the end of the file comes first.
bool SkipGraphEnd(LocalFile *file) {
  for (;;) {
    uint16_t byte = LocalGetByte(file);
    while (byte != kGraphEndMarkLow) {
      if (byte == kEndOfFile) {
        return false;
      }
      byte = LocalGetByte(file);
    }
    // The byte after a 0x24 is the candidate, never itself a new 0x24.
    const uint16_t candidate = LocalGetByte(file);
    if (candidate == kEndOfFile) {
      return false;
    }
    if (candidate != kGraphEndMarkHigh) {
      continue;
    }
    const uint16_t length = LocalGetWord(file);
    if (length % 16 == 0 && length <= 32) {
      Skip(length, file);
      return true;
    }
  }
}

// Reads a graph-name record's body; true unless it is exactly the active
// graph's name and its NUL.
bool IsListedGraphName(uint16_t length, LocalFile *file) {
  bool matched = length == kActiveGraphBodySize;
  for (uint16_t i = 0; i < length; ++i) {
    const uint16_t byte = LocalGetByte(file);
    if (i >= kActiveGraphBodySize || byte != static_cast<uint8_t>(kActiveGraphName[i])) {
      matched = false;
    }
  }
  return !matched;
}

void ReadFont(uint16_t length, FilterState *st) {
  LocalFile *file = st->file;
  LocalGetWord(file);
  const uint16_t attributes = LocalGetByte(file);
  if (st->fontCount < kMaxFonts) {
    st->fontFlags[st->fontCount] = FontAttributeWord(attributes);
    ++st->fontCount;
  }
  // A body shorter than what was read moves the reader back to its end.
  Skip(static_cast<int32_t>(length) - kFontBodyRead, file);
}

}  // namespace

uint16_t FontAttributeWord(uint16_t attributeByte) {
  return static_cast<uint16_t>((attributeByte & 0x07u) | ((attributeByte & 0x20u) >> 2));
}

int16_t PreScan(FilterState *st) {
  LocalFile *file = st->file;
  for (;;) {
    const uint32_t recordPos = LocalTell(file);
    const uint16_t type = LocalGetWord(file);
    const uint16_t length = LocalGetWord(file);
    if (type == kRecSheetBegin) {
      Skip(-static_cast<int32_t>(kRecordHeaderSize), file);
      return QPW_OK;
    }
    if (type == kRecRefused) {
      return QPW_ERR_RECORD_75;
    }
    if (type == kRecEof || IsTrailerRecord(type)) {
      return QPW_ERR_NO_SHEET;
    }
    switch (type) {
      case kRecStyle:
        if (st->styleTablePos == 0) {
          st->styleTablePos = recordPos;
        }
        Skip(length, file);
        break;
      case kRecFont:
        ReadFont(length, st);
        break;
      case kRecCustomFormat:
        if (AnalyseCustomFormat(st) != 0) {
          Skip(length, file);
        }
        break;
      case kRecGraphName:
        if (IsListedGraphName(length, file) && !AppendGraphPosition(recordPos, st)) {
          return QPW_ERR_MEMORY;
        }
        break;
      case kRecGraphEnd:
        if (!SkipGraphEnd(file)) {
          return QPW_ERR_NO_SHEET;
        }
        break;
      case kRecFixedLength:
        Skip(kFixedLengthBody, file);
        break;
      default:
        Skip(length, file);
        break;
    }
  }
}

}  // namespace qpw
