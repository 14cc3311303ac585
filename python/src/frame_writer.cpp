#include "python/src/frame_writer.h"

#include <algorithm>

namespace qpwpy {

void FrameWriter::BeginSheet(const qpwhost::SheetInfo &s) {
  keeping_ = !options_.wanted || options_.wanted(s);
  if (!keeping_) {
    return;
  }
  SheetFrame frame;
  frame.section = s.section;
  frame.number = s.number;
  frame.name = s.name;
  frame.firstRow = options_.header;
  frame.endRow = options_.header;
  frames_->push_back(std::move(frame));
}

void FrameWriter::Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) {
  if (!keeping_ || row.row + 1 < options_.header) {
    return;
  }
  SheetFrame &frame = frames_->back();
  const bool header = row.row + 1 == options_.header;
  for (size_t i = 0; i < row.cells.size(); ++i) {
    const qpwhost::DocCell &cell = row.cells[i];
    if (qpwhost::IsBlank(cell)) {
      continue;
    }
    while (frame.columns.size() <= i) {
      FrameColumn column;
      column.letters = qpwhost::ShownColumn(s, static_cast<uint32_t>(frame.columns.size())).name;
      frame.columns.push_back(std::move(column));
    }
    if (header) {
      frame.columns[i].header = cell.shown;
      continue;
    }
    frame.columns[i].cells.push_back(
        MakeCellValue(cell, row.row, s.firstColumn + static_cast<uint32_t>(i), s.dateOrigin));
    frame.endRow = std::max(frame.endRow, row.row + 1);
  }
}

void FrameWriter::EndSheet(const qpwhost::SheetInfo &) {
  if (!keeping_) {
    return;
  }
  SheetFrame &frame = frames_->back();
  for (FrameColumn &column : frame.columns) {
    column.type = TypeOfColumn(column.cells, frame.endRow - frame.firstRow, options_.shown);
  }
  keeping_ = false;
}

ColumnType TypeOfColumn(const std::vector<CellValue> &cells, uint32_t rows, bool shown) {
  if (shown) {
    return ColumnType::kObject;
  }
  auto all = [&cells](auto test) { return std::all_of(cells.begin(), cells.end(), test); };
  if (all([](const CellValue &c) { return c.type == qpwhost::CellType::kNumber; })) {
    const bool integers = !cells.empty() && cells.size() == rows && all([](const CellValue &c) {
      return c.kind == qpwhost::CellKind::kInteger;
    });
    return integers ? ColumnType::kInt64 : ColumnType::kFloat64;
  }
  if (all([](const CellValue &c) {
        return (c.type == qpwhost::CellType::kDate || c.type == qpwhost::CellType::kDateTime) &&
               c.hasNanoseconds;
      })) {
    return ColumnType::kDatetime;
  }
  if (all([](const CellValue &c) {
        return c.type == qpwhost::CellType::kTime && c.hasNanoseconds;
      })) {
    return ColumnType::kTimedelta;
  }
  return ColumnType::kObject;
}

}  // namespace qpwpy
