// The sheets of a reading as the columns of DataFrames, held as they are
// read in the arrays the frame keeps: per column one 8-byte slot a row (an
// integer, a double, or where a text begins) and a byte of its kind. At the
// sheet's end a column of numbers, dates or times becomes its numpy dtype in
// place; the texts of a column of objects wait, already in the units Python
// keeps them in, to become str objects once the interpreter's lock is held.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/model/writer.h"
#include "python/src/grow_buffer.h"
#include "python/src/read_file.h"

namespace qpwpy {

// int64 (a whole column of integers), float64 (numbers, NaN where blank),
// datetime64[ns] and timedelta64[ns] (dates, times; NaT where blank), else
// Python objects (None where blank).
enum class ColumnType : uint8_t { kInt64, kFloat64, kDatetime, kTimedelta, kObject };

// What a slot holds: kInteger an int64, kFloat/kDate/kTime a double (a date
// or time as the notebook's serial day number), kText/kUtf8 where its text
// begins in FrameColumn::texts (kText: decoded characters, kUtf8: UTF-8 that
// is not well formed, left to Python's decoder).
enum class SlotKind : uint8_t { kBlank, kInteger, kFloat, kDate, kTime, kText, kUtf8 };

// The header row's cell of a column: a text, a number or an ISO date.
struct HeaderCell {
  SlotKind kind = SlotKind::kBlank;  // kInteger, kFloat, kText (dates as their ISO text)
  double number = 0;
  std::string text;
};

struct FrameColumn {
  uint32_t column = 0;  // in the sheet, from 0
  HeaderCell header;
  GrowBuffer<int64_t> slots;  // one per row of the frame
  GrowBuffer<uint8_t> kinds;  // SlotKind, one per row
  // Each text: its characters' count and the largest (two uint32), then its
  // units (TextUnitBytes of the largest), or for kUtf8 its byte count and 0,
  // then the bytes.
  GrowBuffer<char> texts;
  uint64_t cells = 0;  // slots that are not blank
  uint8_t seen = 0;    // bit per SlotKind among the slots
  ColumnType type = ColumnType::kFloat64;
};

struct SheetFrame {
  size_t section = 0;
  uint32_t number = 0;
  std::string name;
  std::string key;                   // the sheet's key among the notebook's sheets (SheetKeys)
  uint32_t dateOrigin = 0;           // Julian day number of serial 0
  uint64_t firstSlot = 0;            // the frame's first row among the sheet's kept rows
  uint64_t rows = 0;                 // rows up to the last with a non-blank cell
  std::vector<FrameColumn> columns;  // kept, up to the last with a non-blank cell
};

// The keys of a notebook's sheets in order: the name, "Sheet N" for an
// unnamed one, and for a key an earlier sheet has " (2)", " (3)", ... so
// that every sheet has one of its own.
class SheetKeys {
 public:
  std::string Next(const qpwhost::SheetInfo &s);

 private:
  std::vector<std::string> keys_;
};

struct FrameOptions {
  bool shown = false;  // shown texts instead of values (every column of objects)
  // The sheet columns to keep (from 0, ascending); all when empty.
  std::vector<uint32_t> columns;
  bool header = false;  // the header row names the columns
  uint32_t headerRow = 0;
  uint32_t firstRow = 0;          // the first row of data (from 0)
  std::vector<uint32_t> skipped;  // rows after it left out, ascending
  uint64_t maxRows = UINT64_MAX;  // data rows kept at most
  // The sheets to keep, by key or by index (from 0 among the sheets), all
  // when both are empty; once all of them are kept the reading is stopped.
  std::vector<std::string> keys;
  std::vector<uint32_t> indices;
  // With rows: a frame of this many rows handed over at a time (0: whole sheets).
  uint64_t chunkRows = 0;
};

class FrameWriter : public qpwhost::Writer {
 public:
  // Whole frames go to *frames; with chunkRows, each chunk to `chunk`, which
  // returns false when no more are wanted.
  FrameWriter(FrameOptions options, ReadControl *control, std::vector<SheetFrame> *frames,
              std::function<bool(SheetFrame &&)> chunk = {})
      : options_(std::move(options)),
        control_(control),
        frames_(frames),
        chunk_(std::move(chunk)) {}
  bool NeedsShownText() const override { return options_.shown; }
  void BeginSheet(const qpwhost::SheetInfo &s) override;
  void Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) override;
  void EndSheet(const qpwhost::SheetInfo &s) override;

 private:
  bool AddRow(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row);
  FrameColumn *ColumnAt(const qpwhost::SheetInfo &s, uint32_t column);
  bool HandChunks(uint64_t slot);
  bool Finish(SheetFrame *frame);
  void OutOfMemory(const qpwhost::SheetInfo &s, uint32_t row);

  FrameOptions options_;
  ReadControl *control_;
  std::vector<SheetFrame> *frames_;
  std::function<bool(SheetFrame &&)> chunk_;
  SheetFrame current_;
  SheetKeys keys_;
  std::vector<bool> keyFound_;
  std::vector<bool> indexFound_;
  bool keeping_ = false;
  bool lastWanted_ = false;         // the sheet kept is the last one wanted
  size_t nextSkipped_ = 0;          // into options_.skipped
  uint64_t skippedBefore_ = 0;      // rows of options_.skipped before the current row
  std::vector<int32_t> positions_;  // per shown column of the sheet: its place, or -1
  std::u32string decoded_;          // scratch room for one text's characters
};

}  // namespace qpwpy
