// A sheet's frame laid out as pandas holds a DataFrame: the columns of one
// dtype side by side in one 2-D block (a row of the block per column, the
// sheet's rows along it), each block with the places of its columns in the
// frame. The layout is built without the interpreter's lock; with the lock
// held there is left only to hand the numbers over and to make the objects
// of the object columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "python/src/frame_writer.h"

namespace qpwpy {

// What a non-blank slot of an object block becomes (every other slot None):
// kText a str of decoded characters, kUtf8 a str of UTF-8 that is not well
// formed (decoded by Python, which raises as it would on any such text).
enum class ObjectKind : uint8_t { kText, kUtf8, kInteger, kFloat, kDateTime, kTimedelta };

// The fields of a datetime.datetime.
struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

struct ObjectCell {
  size_t slot = 0;  // column in the block * rows + row
  ObjectKind kind = ObjectKind::kText;
  size_t textBegin = 0;  // kText: where in FrameBlock::units, textSize characters;
  size_t textSize = 0;   // kUtf8: where in FrameBlock::utf8, textSize bytes
  char32_t maxChar = 0;  // kText: the largest character
  int64_t integer = 0;   // kInteger; kTimedelta: microseconds
  double number = 0;     // kFloat
  CivilTime time;        // kDateTime
};

struct FrameBlock {
  ColumnType type = ColumnType::kFloat64;
  std::vector<intptr_t> places;  // the block's columns in the frame, in block order
  std::vector<double> floats;    // kFloat64: places x rows, NaN where blank
  // kInt64; kDatetime and kTimedelta as nanoseconds, NaT where blank.
  std::vector<int64_t> integers;
  std::vector<ObjectCell> objects;  // kObject, in slot order
  // kObject: the characters of the kText cells one after another, each
  // text in the units Python keeps it in (TextUnitBytes of its maxChar).
  std::string units;
  std::string utf8;  // kObject: the bytes of its kUtf8 cells
};

struct FrameLayout {
  size_t section = 0;
  uint32_t number = 0;
  std::string name;
  uint32_t firstRow = 0;  // as in SheetFrame
  uint32_t endRow = 0;
  std::vector<std::string> columnNames;  // the header texts, else the letters
  std::vector<FrameBlock> blocks;        // one per dtype of the columns, in the order of ColumnType
};

// The bytes of a character of a str whose largest is `maxChar`, as Python
// keeps it (PyUnicode_New's choice: Latin-1, UCS-2 or UCS-4).
inline size_t TextUnitBytes(char32_t maxChar) {
  return maxChar < 0x100 ? 1 : maxChar < 0x10000 ? 2 : 4;
}

// Appends the characters of `text` to *out and raises *maxChar to the
// largest; false, leaving *out as it was, when `text` is not well-formed
// UTF-8 (as Python's strict decoder takes it: no surrogates, no overlong
// forms, nothing above U+10FFFF).
bool AppendCharacters(std::string_view text, std::u32string *out, char32_t *maxChar);

// The layout of `frame`; `shown` puts every cell's shown text in object blocks.
FrameLayout LayOutFrame(const SheetFrame &frame, bool shown);

}  // namespace qpwpy
