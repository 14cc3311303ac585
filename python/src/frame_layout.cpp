#include "python/src/frame_layout.h"

#include <cstring>

namespace qpwpy {

namespace {

// Frames of at most this many cells have their columns of a dtype in one block.
constexpr size_t kSmallFrameCells = 1 << 16;

constexpr ColumnType kBlockOrder[] = {ColumnType::kInt64, ColumnType::kFloat64,
                                      ColumnType::kDatetime, ColumnType::kTimedelta,
                                      ColumnType::kObject};

// The columns at `places`, copied one after another into block->values;
// false when there is no memory for it (the columns are left as they were).
bool CopyTogether(std::vector<FrameColumn> *columns, size_t rows, FrameBlock *block) {
  if (!block->values.Resize(block->places.size() * rows, 0)) {
    return false;
  }
  for (size_t k = 0; k < block->places.size(); ++k) {
    FrameColumn &c = (*columns)[block->places[k]];
    std::memcpy(block->values.data() + k * rows, c.slots.data(), rows * sizeof(int64_t));
    c.slots = GrowBuffer<int64_t>();
  }
  return true;
}

// The column's slots taken into a block; its letters and header stay for the
// frame's names.
FrameColumn TakeColumn(FrameColumn *column) {
  FrameColumn taken = std::move(*column);
  column->column = taken.column;
  column->header = taken.header;
  return taken;
}

}  // namespace

FrameLayout LayOutFrame(SheetFrame frame) {
  FrameLayout layout;
  const auto rows = static_cast<size_t>(frame.rows);
  const bool together = rows * frame.columns.size() <= kSmallFrameCells;
  for (ColumnType type : kBlockOrder) {
    FrameBlock all;
    all.type = type;
    for (size_t i = 0; i < frame.columns.size(); ++i) {
      if (frame.columns[i].type == type) {
        all.places.push_back(i);
      }
    }
    if (all.places.empty()) {
      continue;
    }
    if (type == ColumnType::kObject && together) {
      for (size_t i : all.places) {
        all.objects.push_back(TakeColumn(&frame.columns[i]));
      }
      layout.blocks.push_back(std::move(all));
      continue;
    }
    if (type != ColumnType::kObject && together && all.places.size() > 1 &&
        CopyTogether(&frame.columns, rows, &all)) {
      layout.blocks.push_back(std::move(all));
      continue;
    }
    for (size_t i : all.places) {
      FrameBlock one;
      one.type = type;
      one.places = {i};
      if (type == ColumnType::kObject) {
        one.objects.push_back(TakeColumn(&frame.columns[i]));
      } else {
        one.values = std::move(frame.columns[i].slots);
      }
      layout.blocks.push_back(std::move(one));
    }
  }
  for (FrameColumn &c : frame.columns) {
    c.slots = GrowBuffer<int64_t>();
    c.kinds = GrowBuffer<uint8_t>();
    c.texts = GrowBuffer<char>();
  }
  layout.frame = std::move(frame);
  return layout;
}

}  // namespace qpwpy
