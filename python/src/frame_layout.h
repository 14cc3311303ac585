// A sheet's frame laid out in the blocks pandas keeps a DataFrame in, without
// the interpreter's lock: a small frame's columns of one dtype copied side by
// side into one block (pandas puts a few blocks together at a fraction of
// the cost of a block a column), a large frame's columns each a block of
// their own, their arrays kept as they are (no copy).
#pragma once

#include <cstddef>
#include <vector>

#include "python/src/frame_writer.h"

namespace qpwpy {

struct FrameBlock {
  ColumnType type = ColumnType::kFloat64;
  std::vector<size_t> places;  // its columns' places in the frame
  // Numbers: the block's values, a row of the frame's rows per column.
  GrowBuffer<int64_t> values;
  std::vector<FrameColumn> objects;  // kObject: its columns
};

struct FrameLayout {
  SheetFrame frame;  // its columns keep their letters and headers, not their slots
  std::vector<FrameBlock> blocks;
};

FrameLayout LayOutFrame(SheetFrame frame);

}  // namespace qpwpy
