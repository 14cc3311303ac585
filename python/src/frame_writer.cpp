/*
 * Gathers the rows of each kept sheet into typed column arrays and passes them on as frames.
 * BeginSheet decides whether a sheet is kept and maps its cells to frame columns, Row stores each
 * cell as 8 bits-for-bits bytes plus a kind, and EndSheet pads the columns, settles their dtypes
 * and hands over the frame or the last chunk. Rows must arrive in ascending order, since the
 * cursor over the skipped rows only moves forward. keeping_ gates Row and EndSheet, while
 * control_->stop ends the whole reading, with writerStopped beside it when the writer itself wants
 * no more.
 */
#include "python/src/frame_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "host/show/raw_value.h"
#include "python/src/serial_time.h"
#include "python/src/text_units.h"

namespace qpwpy {

namespace {

// The smallest int64, which numpy reads as NaT.
constexpr int64_t kNotATime = std::numeric_limits<int64_t>::min();

// One bit per kind, so that the kinds a column has met fit in one byte: kInteger (1) gives 2,
// kDate (3) gives 8.
uint8_t Bit(SlotKind kind) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
}

// Copies the bytes, as reading a double through an int64_t pointer would break the aliasing rules;
// Double is the way back.
int64_t Bits(double value) {
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double Double(int64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <typename Unit>
bool AppendUnits(const std::u32string &characters, GrowBuffer<char> *texts) {
  // The units follow what the buffer already holds, at any byte offset, hence the memcpy for each
  // unit instead of a store through a Unit pointer. Narrowing to Unit loses nothing because
  // AddText picks the width from the largest character.
  const size_t start = texts->size();
  if (!texts->Resize(start + characters.size() * sizeof(Unit), 0)) {
    return false;
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    const auto unit = static_cast<Unit>(characters[i]);
    std::memcpy(texts->data() + start + i * sizeof(Unit), &unit, sizeof(Unit));
  }
  return true;
}

bool AppendHead(uint32_t count, uint32_t maxChar, GrowBuffer<char> *texts) {
  char head[8];
  std::memcpy(head, &count, 4);
  std::memcpy(head + 4, &maxChar, 4);
  return texts->Append(head, sizeof head);
}

// Appends `text` to the column's texts; its kind, kText or kUtf8, in *kind.
bool AddText(const std::string &text, FrameColumn *column, std::u32string *decoded,
             SlotKind *kind) {
  // AppendCharacters adds to what is there, so the scratch string must be emptied of the previous
  // text first.
  decoded->clear();
  char32_t maxChar = 0;
  if (AppendCharacters(text, decoded, &maxChar)) {
    *kind = SlotKind::kText;
    if (!AppendHead(static_cast<uint32_t>(decoded->size()), static_cast<uint32_t>(maxChar),
                    &column->texts)) {
      return false;
    }
    switch (TextUnitBytes(maxChar)) {
      case 1:
        return AppendUnits<uint8_t>(*decoded, &column->texts);
      case 2:
        return AppendUnits<uint16_t>(*decoded, &column->texts);
      default:
        return AppendUnits<uint32_t>(*decoded, &column->texts);
    }
  }
  *kind = SlotKind::kUtf8;
  // The count here is of bytes, not characters, and the 0 fills the place of the largest character
  // so that both kinds of text have a head of 8 bytes.
  return AppendHead(static_cast<uint32_t>(text.size()), 0, &column->texts) &&
         column->texts.Append(text.data(), text.size());
}

// Sets the slot of a cell; false when memory ran out.
bool SetSlot(const qpwhost::DocCell &cell, bool shown, size_t slot, FrameColumn *column,
             std::u32string *decoded) {
  SlotKind kind = SlotKind::kFloat;
  int64_t value = 0;
  const qpwhost::CellType type = qpwhost::TypeOf(cell);
  if (shown || cell.kind == qpwhost::CellKind::kText) {
    // Taken before AddText grows the buffer, so the slot points at the text's head. If the first
    // text is "abc", it takes 8 + 3 bytes and the next text's slot holds 11.
    value = static_cast<int64_t>(column->texts.size());
    if (!AddText(shown ? cell.shown : cell.text, column, decoded, &kind)) {
      return false;
    }
  } else {
    const bool integer = cell.kind == qpwhost::CellKind::kInteger;
    const double number =
        integer ? static_cast<double>(cell.fields.intValue) : cell.fields.floatValue;
    // Only a plain number keeps its int64. A date or time stored as an integer goes through
    // `number`, because slots of kDate and kTime are read back as doubles.
    if (type == qpwhost::CellType::kNumber && integer) {
      kind = SlotKind::kInteger;
      value = static_cast<int64_t>(cell.fields.intValue);
    } else {
      kind = type == qpwhost::CellType::kNumber ? SlotKind::kFloat
             : type == qpwhost::CellType::kTime ? SlotKind::kTime
                                                : SlotKind::kDate;
      value = Bits(number);
    }
  }
  column->slots[slot] = value;
  column->kinds[slot] = static_cast<uint8_t>(kind);
  column->seen |= Bit(kind);
  // Finish compares this count with the frame's rows to find out whether a blank is left, so a
  // slot must be set only once.
  ++column->cells;
  return true;
}

// Turns the slots of a column of dates or times into nanoseconds (NaT where
// blank); false, changing nothing, when one falls outside datetime64[ns].
bool ToNanoseconds(FrameColumn *column, uint32_t originDay, bool timeOfDay) {
  const size_t rows = column->slots.size();
  // A first pass only checks, so that a column with one date out of range still has its serials
  // and can become a column of objects. The second pass can then ignore the result of the same
  // conversion.
  for (size_t i = 0; i < rows; ++i) {
    int64_t ns = 0;
    if (column->kinds[i] != static_cast<uint8_t>(SlotKind::kBlank) &&
        !SerialNanoseconds(Double(column->slots[i]), originDay, timeOfDay, &ns)) {
      return false;
    }
  }
  for (size_t i = 0; i < rows; ++i) {
    int64_t ns = kNotATime;
    if (column->kinds[i] != static_cast<uint8_t>(SlotKind::kBlank)) {
      SerialNanoseconds(Double(column->slots[i]), originDay, timeOfDay, &ns);
    }
    column->slots[i] = ns;
  }
  return true;
}

// The dtype of a whole column, its slots turned into that dtype's values.
ColumnType TypeColumn(FrameColumn *column, uint32_t originDay, bool shown) {
  const uint8_t seen = column->seen;
  const uint8_t blank = Bit(SlotKind::kBlank);
  const uint8_t values = seen & static_cast<uint8_t>(~blank);
  const size_t rows = column->slots.size();
  if (shown) {
    return ColumnType::kObject;
  }
  // A single blank rules out int64, which has no value to mark it. A column without rows goes on
  // to float64.
  if (values == Bit(SlotKind::kInteger) && (seen & blank) == 0 && rows > 0) {
    return ColumnType::kInt64;
  }
  // Also true when `values` is 0, so a wholly blank column becomes float64 filled with NaN.
  // Integers mixed with floats are converted to doubles here.
  if ((values & ~(Bit(SlotKind::kInteger) | Bit(SlotKind::kFloat))) == 0) {
    for (size_t i = 0; i < rows; ++i) {
      const auto kind = static_cast<SlotKind>(column->kinds[i]);
      column->slots[i] = kind == SlotKind::kBlank ? Bits(std::numeric_limits<double>::quiet_NaN())
                         : kind == SlotKind::kInteger ? Bits(static_cast<double>(column->slots[i]))
                                                      : column->slots[i];
    }
    return ColumnType::kFloat64;
  }
  // Reached with dates, times or texts present. Dates mixed with numbers or with times match
  // neither test and stay objects, their slots and kinds unchanged.
  if (values == Bit(SlotKind::kDate) && ToNanoseconds(column, originDay, false)) {
    return ColumnType::kDatetime;
  }
  if (values == Bit(SlotKind::kTime) && ToNanoseconds(column, originDay, true)) {
    return ColumnType::kTimedelta;
  }
  return ColumnType::kObject;
}

}  // namespace

std::string SheetKeys::Next(const qpwhost::SheetInfo &s) {
  const std::string name = qpwhost::SectionLabel(s);
  std::string key = name;
  // Tries suffixes until one is free, also against names that look like a suffixed key: after
  // sheets "A (2)" and "A", another "A" finds "A (2)" taken and becomes "A (3)".
  for (int n = 2; std::find(keys_.begin(), keys_.end(), key) != keys_.end(); ++n) {
    key = name + " (" + std::to_string(n) + ")";
  }
  keys_.push_back(key);
  return key;
}

void FrameWriter::BeginSheet(const qpwhost::SheetInfo &s) {
  // Drawn for every sheet, kept or not, since the suffixes depend on all the sheets before it.
  std::string key = keys_.Next(s);
  // The flags last over the sheets: resize sets the size at the first sheet and changes nothing at
  // later ones.
  keyFound_.resize(options_.keys.size());
  indexFound_.resize(options_.indices.size());
  const bool picked = !options_.keys.empty() || !options_.indices.empty();
  keeping_ = !picked;
  for (size_t i = 0; i < options_.keys.size(); ++i) {
    if (options_.keys[i] == key) {
      keeping_ = keyFound_[i] = true;
    }
  }
  for (size_t i = 0; i < options_.indices.size(); ++i) {
    if (options_.indices[i] + 1 == s.number) {
      keeping_ = indexFound_[i] = true;
    }
  }
  // True once each key and each index asked for has been met, this sheet included. Without a
  // choice of sheets it stays false and the reading runs to its end.
  lastWanted_ = keeping_ && picked &&
                std::find(keyFound_.begin(), keyFound_.end(), false) == keyFound_.end() &&
                std::find(indexFound_.begin(), indexFound_.end(), false) == indexFound_.end();
  if (!keeping_) {
    return;
  }
  current_ = SheetFrame();
  current_.key = std::move(key);
  current_.section = s.section;
  current_.number = s.number;
  current_.name = s.name;
  current_.dateOrigin = s.dateOrigin;
  nextSkipped_ = 0;
  skippedBefore_ = 0;
  positions_.assign(s.columnCount, -1);
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    const uint32_t column = s.firstColumn + i;
    if (options_.columns.empty()) {
      positions_[i] = static_cast<int32_t>(i);
      continue;
    }
    // The binary search needs options_.columns ascending. With columns {2, 5} and a sheet starting
    // at column 2, i = 0 gets place 0, i = 3 gets place 1 and the others keep -1.
    auto at = std::lower_bound(options_.columns.begin(), options_.columns.end(), column);
    if (at != options_.columns.end() && *at == column) {
      positions_[i] = static_cast<int32_t>(at - options_.columns.begin());
    }
  }
}

FrameColumn *FrameWriter::ColumnAt(const qpwhost::SheetInfo &s, uint32_t position) {
  // Makes the columns before `position` too, so that an index in current_.columns is the column's
  // place in the frame. The pointer returned holds only until the next column is added.
  while (current_.columns.size() <= position) {
    FrameColumn column;
    const auto k = static_cast<uint32_t>(current_.columns.size());
    column.column = options_.columns.empty() ? s.firstColumn + k : options_.columns[k];
    current_.columns.push_back(std::move(column));
  }
  return &current_.columns[position];
}

void FrameWriter::Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) {
  if (!keeping_ || control_->stop.load(std::memory_order_relaxed)) {
    return;
  }
  bool added = false;
  // Strings and vectors report a lack of memory by throwing, GrowBuffer by returning false; both
  // end in OutOfMemory.
  try {
    added = AddRow(s, row);
  } catch (const std::bad_alloc &) {
  }
  if (!added) {
    OutOfMemory(s, row.row);
  }
}

void FrameWriter::OutOfMemory(const qpwhost::SheetInfo &s, uint32_t row) {
  control_->memoryWhat =
      "the sheet " + qpwhost::SectionLabel(s) + " at row " + std::to_string(row + 1);
  control_->stop = true;
  // Keeps EndSheet from handing over the half-filled frame.
  keeping_ = false;
}

bool FrameWriter::AddRow(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) {
  const uint32_t r = row.row;
  // Tested before firstRow, as the header usually lies above the data.
  if (options_.header && r == options_.headerRow) {
    for (size_t i = 0; i < row.cells.size() && i < positions_.size(); ++i) {
      const qpwhost::DocCell &cell = row.cells[i];
      if (qpwhost::IsBlank(cell) || positions_[i] < 0) {
        continue;
      }
      HeaderCell &h = ColumnAt(s, static_cast<uint32_t>(positions_[i]))->header;
      const qpwhost::CellType type = qpwhost::TypeOf(cell);
      const double number = cell.kind == qpwhost::CellKind::kInteger
                                ? static_cast<double>(cell.fields.intValue)
                                : cell.fields.floatValue;
      std::optional<std::string> iso;
      if (cell.kind == qpwhost::CellKind::kText) {
        h.kind = SlotKind::kText;
        // A date without an ISO text falls through to the last branch and names the column by its
        // serial number.
        h.text = cell.text;
      } else if (type != qpwhost::CellType::kNumber &&
                 (iso = qpwhost::IsoText(number, type, s.dateOrigin))) {
        h.kind = SlotKind::kText;
        h.text = std::move(*iso);
      } else {
        h.kind = cell.kind == qpwhost::CellKind::kInteger ? SlotKind::kInteger : SlotKind::kFloat;
        h.number = number;
      }
    }
    return true;
  }
  if (r < options_.firstRow) {
    return true;
  }
  while (nextSkipped_ < options_.skipped.size() && options_.skipped[nextSkipped_] < r) {
    ++nextSkipped_;
    ++skippedBefore_;
  }
  if (nextSkipped_ < options_.skipped.size() && options_.skipped[nextSkipped_] == r) {
    return true;
  }
  // Counted from the row's number, so rows that never arrive still take a slot and come out blank.
  // With firstRow 1 and row 3 skipped, row 5 gets slot 5 - 1 - 1 = 3. Entries of `skipped` must
  // not lie before firstRow, or they would be subtracted too.
  const uint64_t slot = r - options_.firstRow - skippedBefore_;
  if (slot >= options_.maxRows) {
    // Nothing more can be kept, so the sheet is closed early to stop the reading; EndSheet clears
    // keeping_, which makes a later call for this sheet do nothing.
    if (lastWanted_) {
      EndSheet(s);
    }
    return true;
  }
  if (options_.chunkRows != 0 && slot >= current_.firstSlot + options_.chunkRows &&
      !HandChunks(slot)) {
    return true;
  }
  const size_t local = slot - current_.firstSlot;
  for (size_t i = 0; i < row.cells.size() && i < positions_.size(); ++i) {
    const qpwhost::DocCell &cell = row.cells[i];
    if (qpwhost::IsBlank(cell) || positions_[i] < 0) {
      continue;
    }
    FrameColumn *column = ColumnAt(s, static_cast<uint32_t>(positions_[i]));
    // Columns grow only when they get a cell, so their lengths differ until Finish evens them out.
    if (column->slots.size() <= local) {
      if (!column->slots.Resize(local + 1, 0) ||
          !column->kinds.Resize(local + 1, static_cast<uint8_t>(SlotKind::kBlank))) {
        return false;
      }
    }
    if (!SetSlot(cell, options_.shown, local, column, &decoded_)) {
      return false;
    }
    current_.rows = std::max<uint64_t>(current_.rows, local + 1);
  }
  return true;
}

bool FrameWriter::HandChunks(uint64_t slot) {
  // Loops because a gap in the rows may span several chunks: with chunkRows 100 and firstSlot 0,
  // slot 250 hands over slots 0-99 and 100-199 and leaves firstSlot at 200.
  while (slot >= current_.firstSlot + options_.chunkRows) {
    SheetFrame next;
    next.section = current_.section;
    next.number = current_.number;
    next.name = current_.name;
    next.dateOrigin = current_.dateOrigin;
    next.firstSlot = current_.firstSlot + options_.chunkRows;
    // The next chunk starts with the same columns and headers but no slots, copied before current_
    // is moved away.
    for (const FrameColumn &c : current_.columns) {
      FrameColumn column;
      column.column = c.column;
      column.header = c.header;
      next.columns.push_back(std::move(column));
    }
    // A later row exists, so the chunk is full length even if its last rows are blank.
    current_.rows = options_.chunkRows;
    if (!Finish(&current_)) {
      return false;
    }
    if (!chunk_(std::move(current_))) {
      control_->writerStopped = true;
      control_->stop = true;
      keeping_ = false;
      return false;
    }
    current_ = std::move(next);
  }
  return true;
}

bool FrameWriter::Finish(SheetFrame *frame) {
  for (FrameColumn &column : frame->columns) {
    if (!column.slots.Resize(frame->rows, 0) ||
        !column.kinds.Resize(frame->rows, static_cast<uint8_t>(SlotKind::kBlank))) {
      return false;
    }
    // SetSlot never records kBlank, so blanks show only as a shortfall in the count: 2 integers in
    // 3 rows make the column float64. With chunks this is judged per chunk, so a column's dtype
    // can change between them.
    if (column.cells < frame->rows) {
      column.seen |= Bit(SlotKind::kBlank);
    }
    column.type = TypeColumn(&column, frame->dateOrigin, options_.shown);
    // Blanks are now NaN or NaT in the slots themselves; only objects still need the kinds.
    if (column.type != ColumnType::kObject) {
      column.kinds = GrowBuffer<uint8_t>();
    }
  }
  return true;
}

void FrameWriter::EndSheet(const qpwhost::SheetInfo &s) {
  if (!keeping_) {
    return;
  }
  keeping_ = false;
  if (control_->stop && !control_->writerStopped) {
    return;  // stopped from outside: nothing is wanted of it
  }
  if (!Finish(&current_)) {
    OutOfMemory(s, static_cast<uint32_t>(options_.firstRow + current_.firstSlot + current_.rows));
    return;
  }
  // The last chunk may be shorter than chunkRows, or have no rows at all.
  if (options_.chunkRows != 0) {
    if (!chunk_(std::move(current_))) {
      control_->writerStopped = true;
      control_->stop = true;
    }
  } else {
    frames_->push_back(std::move(current_));
  }
  if (lastWanted_) {
    control_->writerStopped = true;
    control_->stop = true;
  }
}

}  // namespace qpwpy
