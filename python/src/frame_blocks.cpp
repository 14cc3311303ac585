/*
 * Groups a sheet's columns by type into blocks. LayOutFrame goes over the columns once per type,
 * and AddColumn appends each match to the block, either as numbers placed by row or as the records
 * ObjectOf makes. Texts pass through AddText, which stores the characters decoded by
 * AppendCharacters, or the raw bytes if decoding fails. AddColumn takes a column's start from the
 * number of places already recorded, so a place must be pushed only after its column is added.
 */
#include "python/src/frame_blocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qpwpy {

namespace {

// The smallest int64, which numpy reads as NaT.
constexpr int64_t kNotATime = std::numeric_limits<int64_t>::min();

// Also the order of the blocks in the layout. Columns of a type missing here would end up in no
// block.
constexpr ColumnType kBlockOrder[] = {ColumnType::kInt64, ColumnType::kFloat64,
                                      ColumnType::kDatetime, ColumnType::kTimedelta,
                                      ColumnType::kObject};

// Stops at the end of the text but does not check the characters, so the range must hold digits:
// from "2024-03-15", at 5 and count 2 give 3.
int Digits(const std::string &text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count && i < text.size(); ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The fields of an ISO text of a date of the years 1 to 9999:
// "YYYY-MM-DD", then "THH:MM:SS" and ".mmm" where they are given.
CivilTime CivilTimeOfIso(const std::string &iso) {
  CivilTime t;
  t.year = Digits(iso, 0, 4);
  t.month = Digits(iso, 5, 2);
  t.day = Digits(iso, 8, 2);
  if (iso.size() > 10) {
    t.hour = Digits(iso, 11, 2);
    t.minute = Digits(iso, 14, 2);
    t.second = Digits(iso, 17, 2);
  }
  if (iso.size() > 19) {
    // Three digits of milliseconds become microseconds: ".250" gives 250000.
    t.microsecond = Digits(iso, 20, 3) * 1000;
  }
  return t;
}

// Unit must be wide enough for the largest character, or the cast would cut it. The bytes are
// copied with memcpy because the offset in the string need not be aligned for Unit.
template <typename Unit>
void AppendUnits(const std::u32string &characters, std::string *units) {
  const size_t start = units->size();
  units->resize(start + characters.size() * sizeof(Unit));
  for (size_t i = 0; i < characters.size(); ++i) {
    const auto unit = static_cast<Unit>(characters[i]);
    std::memcpy(units->data() + start + i * sizeof(Unit), &unit, sizeof(Unit));
  }
}

// `decoded` is scratch room for the characters of one text.
void AddText(const std::string &text, ObjectCell *cell, FrameBlock *block,
             std::u32string *decoded) {
  cell->kind = ObjectKind::kText;
  decoded->clear();
  if (AppendCharacters(text, decoded, &cell->maxChar)) {
    // textBegin is an offset in bytes while textSize counts characters, so the text takes textSize
    // times the unit's size.
    cell->textBegin = block->units.size();
    cell->textSize = decoded->size();
    switch (TextUnitBytes(cell->maxChar)) {
      case 1:
        AppendUnits<uint8_t>(*decoded, &block->units);
        break;
      case 2:
        AppendUnits<uint16_t>(*decoded, &block->units);
        break;
      default:
        AppendUnits<uint32_t>(*decoded, &block->units);
        break;
    }
    return;
  }
  // Text that is not well-formed UTF-8 keeps its bytes unchanged, and here textSize counts bytes.
  cell->kind = ObjectKind::kUtf8;
  cell->textBegin = block->utf8.size();
  cell->textSize = text.size();
  block->utf8 += text;
}

bool Within(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// A cell of an object column: dates as datetime, times as timedelta (where
// they fall within those types), else the stored value.
ObjectCell ObjectOf(const CellValue &c, size_t slot, bool shown, FrameBlock *block,
                    std::u32string *decoded) {
  ObjectCell cell;
  cell.slot = slot;
  const bool date = c.type == qpwhost::CellType::kDate || c.type == qpwhost::CellType::kDateTime;
  // The order of the tests matters: a date or time that fails its own test falls through to the
  // later branches and is kept as its stored value.
  if (shown) {
    AddText(c.shown, &cell, block, decoded);
  } else if (date && c.pythonDate) {
    cell.kind = ObjectKind::kDateTime;
    cell.time = CivilTimeOfIso(c.iso);
  } else if (c.type == qpwhost::CellType::kTime && c.hasNanoseconds) {
    cell.kind = ObjectKind::kTimedelta;
    // Whole microseconds; the division drops the rest, so 1999 ns gives 1.
    cell.integer = c.nanoseconds / 1000;
  } else if (c.kind == qpwhost::CellKind::kText) {
    AddText(c.text, &cell, block, decoded);
  } else if (c.kind == qpwhost::CellKind::kInteger) {
    cell.kind = ObjectKind::kInteger;
    cell.integer = static_cast<int64_t>(c.number);
  } else {
    cell.kind = ObjectKind::kFloat;
    cell.number = c.number;
  }
  return cell;
}

// Appends one column of `rows` rows to `block`.
void AddColumn(const FrameColumn &column, const SheetFrame &frame, bool shown, FrameBlock *block) {
  const size_t rows = frame.endRow - frame.firstRow;
  // Columns lie one after another: with 10 rows and two columns already placed, start is 20, and a
  // cell three rows below firstRow gets slot 23.
  const size_t start = block->places.size() * rows;
  auto at = [&](const CellValue &c) { return start + (c.row - frame.firstRow); };
  switch (block->type) {
    case ColumnType::kInt64:
      block->integers.resize(start + rows);
      for (const CellValue &c : column.cells) {
        block->integers[at(c)] = static_cast<int64_t>(c.number);
      }
      break;
    case ColumnType::kFloat64:
      // Only the new slots are filled, so earlier columns keep their values and rows without a
      // cell in this column read as NaN.
      block->floats.resize(start + rows, std::numeric_limits<double>::quiet_NaN());
      for (const CellValue &c : column.cells) {
        block->floats[at(c)] = c.number;
      }
      break;
    case ColumnType::kDatetime:
    case ColumnType::kTimedelta:
      block->integers.resize(start + rows, kNotATime);
      for (const CellValue &c : column.cells) {
        block->integers[at(c)] = c.nanoseconds;
      }
      break;
    case ColumnType::kObject: {
      // Shared by the column's cells so that its storage can be reused. Rows without a cell get no
      // record; the slot in each record tells where it belongs.
      std::u32string decoded;
      for (const CellValue &c : column.cells) {
        block->objects.push_back(ObjectOf(c, at(c), shown, block, &decoded));
      }
      break;
    }
  }
}

}  // namespace

// All or nothing: on a malformed sequence out shrinks back to its former size and maxChar is
// untouched, since the largest character is held locally until the end. maxChar is only raised, so
// its starting value counts.
bool AppendCharacters(std::string_view text, std::u32string *out, char32_t *maxChar) {
  const size_t start = out->size();
  out->resize(start + text.size());  // never more characters than bytes
  char32_t *at = out->data() + start;
  char32_t largest = *maxChar;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      *at++ = lead;
      largest = std::max<char32_t>(largest, lead);
      ++i;
      continue;
    }
    // The sequence's length and the range of its second byte (Unicode's
    // table of well-formed UTF-8 byte sequences).
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // After E0 a lower second byte would encode a character that fits in two bytes; after ED a
      // higher one would give a surrogate, D800 to DFFF.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
      c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // The same for four bytes: F0 must not encode what fits in three, and F4 must not pass
      // 10FFFF.
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
      c = lead & 0x07u;
    }
    // The length tests come first, so the second byte is read only when the whole sequence lies
    // within the text. Leads that matched no range still have length 0 and fail here.
    bool formed = length != 0 && length <= size - i && Within(bytes[i + 1], low, high);
    for (size_t k = 2; formed && k < length; ++k) {
      formed = Within(bytes[i + k], 0x80, 0xBF);
    }
    if (!formed) {
      out->resize(start);
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      // Each further byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC (hexadecimal).
      c = (c << 6) | (bytes[i + k] & 0x3Fu);
    }
    *at++ = c;
    largest = std::max(largest, c);
    i += length;
  }
  // Drops the spare room left by sequences longer than one byte.
  out->resize(static_cast<size_t>(at - out->data()));
  *maxChar = largest;
  return true;
}

FrameLayout LayOutFrame(const SheetFrame &frame, bool shown) {
  FrameLayout layout;
  layout.section = frame.section;
  layout.number = frame.number;
  layout.name = frame.name;
  layout.firstRow = frame.firstRow;
  layout.endRow = frame.endRow;
  for (const FrameColumn &column : frame.columns) {
    layout.columnNames.push_back(column.header.empty() ? column.letters : column.header);
  }
  for (ColumnType type : kBlockOrder) {
    FrameBlock block;
    block.type = type;
    for (size_t i = 0; i < frame.columns.size(); ++i) {
      if (frame.columns[i].type == type) {
        AddColumn(frame.columns[i], frame, shown, &block);
        // Places rise within a block, as the columns are visited in frame order.
        block.places.push_back(static_cast<intptr_t>(i));
      }
    }
    if (!block.places.empty()) {
      layout.blocks.push_back(std::move(block));
    }
  }
  return layout;
}

}  // namespace qpwpy
