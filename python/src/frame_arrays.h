// The Python objects of a frame's blocks: numpy arrays that take over the
// blocks' numbers without a copy, and object arrays made of the cells of the
// object blocks in one pass. Call with the interpreter's lock held.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "python/src/frame_blocks.h"

namespace qpwpy {

// [(values, places)] of `blocks` of `rows` rows: values a 2-D array of
// places x rows (int64, float64, datetime64[ns], timedelta64[ns] or
// objects), places an array of the block's column positions in the frame.
pybind11::list BlockArrays(std::vector<FrameBlock> blocks, size_t rows);

// The column names as a 1-D array of str objects.
pybind11::object NameArray(const std::vector<std::string> &names);

}  // namespace qpwpy
