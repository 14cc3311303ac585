// The Python objects of a frame's columns: numpy arrays that take over the
// columns' numbers without a copy, and object arrays made of the slots of
// the object columns, each column's own memory freed as soon as it is made.
// Call with the interpreter's lock held.
#pragma once

#include <pybind11/pybind11.h>

#include "python/src/frame_writer.h"

namespace qpwpy {

// Imports what the arrays are made with (numpy's and datetime's C
// interfaces); called once, as the module is imported.
void InitFrameArrays();

// (section, number, name, key, first slot, rows, [(letters, header, values)]) of
// `frame`: header None or the header row's value, values a 2-D array of one
// row by the frame's rows (int64, float64, datetime64[ns], timedelta64[ns] or
// objects). A KeyboardInterrupt while the objects are made is raised.
pybind11::tuple FrameTuple(SheetFrame frame);

}  // namespace qpwpy
