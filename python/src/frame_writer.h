// The sheets of a reading as the columns of DataFrames: the writer keeps, per
// shown column, the non-blank cells below the header row, and each column
// gets the one dtype that holds all of its cells.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/model/writer.h"
#include "python/src/cell_values.h"

namespace qpwpy {

// int64 (a whole column of integers), float64 (numbers, NaN where blank),
// datetime64[ns] and timedelta64[ns] (dates, times; NaT where blank), else
// Python objects (None where blank).
enum class ColumnType { kInt64, kFloat64, kDatetime, kTimedelta, kObject };

struct FrameColumn {
  std::string letters;
  std::string header;            // the header row's shown text ("" without one)
  std::vector<CellValue> cells;  // in row order
  ColumnType type = ColumnType::kFloat64;
};

struct SheetFrame {
  size_t section = 0;
  uint32_t number = 0;
  std::string name;
  uint32_t firstRow = 0;  // 0-based: the row after the header row, or 0
  uint32_t endRow = 0;    // one past the last row with a non-blank cell, at least firstRow
  std::vector<FrameColumn> columns;  // shown, up to the last with a non-blank cell
};

struct FrameOptions {
  bool shown = false;   // shown texts instead of values (every column of objects)
  uint32_t header = 0;  // the row (from 1) whose shown texts name the columns; 0 none
  // Which sheets to keep (the sheet as the writer sees it); all when empty.
  std::function<bool(const qpwhost::SheetInfo &)> wanted;
};

class FrameWriter : public qpwhost::Writer {
 public:
  FrameWriter(FrameOptions options, std::vector<SheetFrame> *frames)
      : options_(std::move(options)), frames_(frames) {}
  void BeginSheet(const qpwhost::SheetInfo &s) override;
  void Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) override;
  void EndSheet(const qpwhost::SheetInfo &s) override;

 private:
  FrameOptions options_;
  std::vector<SheetFrame> *frames_;
  bool keeping_ = false;
};

// The dtype of a column of `rows` rows holding `cells`.
ColumnType TypeOfColumn(const std::vector<CellValue> &cells, uint32_t rows, bool shown);

}  // namespace qpwpy
