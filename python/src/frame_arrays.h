// The Python objects of a frame's blocks: numpy arrays that take over the
// blocks' numbers without a copy, and object arrays made of the slots of
// the object columns. A large block's memory is freed as soon as its array is
// made; the rest of the layout's is left to the caller (read_notebooks hands
// it back to the thread that read it, to be freed there without the
// interpreter's lock). Call with the interpreter's lock held.
#pragma once

#include <pybind11/pybind11.h>

#include "python/src/frame_layout.h"

namespace qpwpy {

// Imports what the arrays are made with (numpy's and datetime's C
// interfaces); called once, as the module is imported.
void InitFrameArrays();

// (section, number, name, key, first slot, rows, [names], [(values,
// places, type)]) of `frame`: per column the header row's value, or its
// letters where that is blank or there is no header row; per block of
// columns of one dtype a 2-D array of its columns by the frame's rows
// (int64, float64, datetime64[ns], timedelta64[ns] or objects), the
// columns' places in the frame (a slice where they follow one another,
// else an array of intp) and its ColumnType. A KeyboardInterrupt while the objects are
// made is raised.
pybind11::tuple FrameTuple(FrameLayout *layout);

}  // namespace qpwpy
