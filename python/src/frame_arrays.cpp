#include "python/src/frame_arrays.h"

#include <datetime.h>
#include <pybind11/numpy.h>

#include <cstring>
#include <vector>

#include "host/model/cells.h"
#include "python/src/serial_time.h"
#include "python/src/text_units.h"

namespace py = pybind11;

namespace qpwpy {

namespace {

// Objects made between two looks for a signal (Ctrl-C).
constexpr size_t kObjectsBetweenSignals = 1 << 16;

// An object block of more bytes than this is freed as soon as its array is
// made, so that a large sheet is not held twice; a smaller one is left for
// the caller to free without the interpreter's lock.
constexpr size_t kHeldBlockBytes = size_t{1} << 20;

size_t BlockBytes(const FrameBlock &block) {
  size_t bytes = 0;
  for (const FrameColumn &c : block.objects) {
    bytes += c.slots.size() * sizeof(int64_t) + c.kinds.size() + c.texts.size();
  }
  return bytes;
}

// The dtypes of the blocks and the columns' letters, made once at import (and never destroyed: the
// interpreter may be gone by the time the program's statics are).
struct Dtypes {
  py::object int64, float64, datetime, timedelta, object;
  std::vector<py::object> letters;  // of the first kCachedLetters columns
};

constexpr uint32_t kCachedLetters = 256;

Dtypes &TheDtypes() {
  static Dtypes *dtypes = new Dtypes;
  return *dtypes;
}

py::array AdoptedArray(GrowBuffer<int64_t> *values, const py::object &dtype, size_t columns,
                       size_t rows) {
  int64_t *data = values->Release();
  if (data == nullptr) {
    throw std::bad_alloc();
  }
  py::capsule base(data, [](void *p) { std::free(p); });
  return py::array(
      py::reinterpret_borrow<py::dtype>(dtype),
      std::vector<py::ssize_t>{static_cast<py::ssize_t>(columns), static_cast<py::ssize_t>(rows)},
      data, base);
}

double Double(int64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The str of the text at `at` in `texts` (its head, then its units or bytes).
PyObject *NewText(const char *at, bool utf8) {
  uint32_t count = 0;
  uint32_t maxChar = 0;
  std::memcpy(&count, at, 4);
  std::memcpy(&maxChar, at + 4, 4);
  if (utf8) {
    return PyUnicode_DecodeUTF8(at + 8, static_cast<Py_ssize_t>(count), nullptr);
  }
  PyObject *text = PyUnicode_New(static_cast<Py_ssize_t>(count), static_cast<Py_UCS4>(maxChar));
  if (text != nullptr) {
    std::memcpy(PyUnicode_DATA(text), at + 8, count * TextUnitBytes(maxChar));
  }
  return text;
}

// A slot of an object column: dates as datetime and times as timedelta
// (where they fall within those types), else the stored value.
PyObject *NewObject(const FrameColumn &column, size_t i, uint32_t originDay) {
  const int64_t slot = column.slots[i];
  switch (static_cast<SlotKind>(column.kinds[i])) {
    case SlotKind::kBlank:
      Py_INCREF(Py_None);
      return Py_None;
    case SlotKind::kInteger:
      return PyLong_FromLongLong(slot);
    case SlotKind::kFloat:
      break;
    case SlotKind::kDate: {
      CivilTime t;
      if (SerialCivilTime(Double(slot), originDay, &t)) {
        return PyDateTimeAPI->DateTime_FromDateAndTime(t.year, t.month, t.day, t.hour, t.minute,
                                                       t.second, t.microsecond, Py_None,
                                                       PyDateTimeAPI->DateTimeType);
      }
      break;
    }
    case SlotKind::kTime: {
      int64_t ns = 0;
      if (SerialNanoseconds(Double(slot), originDay, true, &ns)) {
        constexpr int64_t kMicrosecondsPerSecond = 1000000;
        const int64_t us = ns / 1000;
        return PyDateTimeAPI->Delta_FromDelta(0, static_cast<int>(us / kMicrosecondsPerSecond),
                                              static_cast<int>(us % kMicrosecondsPerSecond), 1,
                                              PyDateTimeAPI->DeltaType);
      }
      break;
    }
    case SlotKind::kText:
    case SlotKind::kUtf8:
      return NewText(column.texts.data() + slot,
                     static_cast<SlotKind>(column.kinds[i]) == SlotKind::kUtf8);
  }
  return PyFloat_FromDouble(Double(slot));
}

// An object array of the block's columns by `rows`.
py::array ObjectArray(const FrameBlock &block, size_t rows, uint32_t originDay) {
  py::array data(py::reinterpret_borrow<py::dtype>(TheDtypes().object),
                 std::vector<py::ssize_t>{static_cast<py::ssize_t>(block.objects.size()),
                                          static_cast<py::ssize_t>(rows)});
  auto **slots = static_cast<PyObject **>(data.mutable_data());
  size_t made = 0;
  for (size_t k = 0; k < block.objects.size(); ++k) {
    for (size_t i = 0; i < rows; ++i, ++made) {
      if (made % kObjectsBetweenSignals == kObjectsBetweenSignals - 1 &&
          PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
      }
      PyObject *value = NewObject(block.objects[k], i, originDay);
      if (value == nullptr) {
        throw py::error_already_set();
      }
      PyObject **slot = slots + k * rows + i;
      Py_XDECREF(*slot);
      *slot = value;
    }
  }
  return data;
}

py::array BlockArray(FrameBlock *block, size_t rows, uint32_t originDay) {
  const Dtypes &d = TheDtypes();
  const size_t columns = block->places.size();
  switch (block->type) {
    case ColumnType::kInt64:
      return AdoptedArray(&block->values, d.int64, columns, rows);
    case ColumnType::kFloat64:
      return AdoptedArray(&block->values, d.float64, columns, rows);
    case ColumnType::kDatetime:
      return AdoptedArray(&block->values, d.datetime, columns, rows);
    case ColumnType::kTimedelta:
      return AdoptedArray(&block->values, d.timedelta, columns, rows);
    case ColumnType::kObject:
      break;
  }
  return ObjectArray(*block, rows, originDay);
}

py::object HeaderObject(const HeaderCell &h) {
  switch (h.kind) {
    case SlotKind::kText:
      return py::reinterpret_steal<py::object>(
          PyUnicode_DecodeUTF8(h.text.data(), static_cast<Py_ssize_t>(h.text.size()), "replace"));
    case SlotKind::kInteger:
      return py::int_(static_cast<int64_t>(h.number));
    case SlotKind::kFloat:
      return py::float_(h.number);
    default:
      return py::none();
  }
}

}  // namespace

void InitFrameArrays() {
  py::module_ numpy = py::module_::import("numpy");
  py::detail::npy_api::get();
  Dtypes &d = TheDtypes();
  d.int64 = numpy.attr("dtype")("int64");
  d.float64 = numpy.attr("dtype")("float64");
  d.datetime = numpy.attr("dtype")("datetime64[ns]");
  d.timedelta = numpy.attr("dtype")("timedelta64[ns]");
  d.object = numpy.attr("dtype")("object");
  for (uint32_t c = 0; c < kCachedLetters; ++c) {
    d.letters.push_back(py::str(qpwhost::ColumnName(c)));
  }
  PyDateTime_IMPORT;
  if (PyDateTimeAPI == nullptr) {
    throw py::error_already_set();
  }
}

// The block's places in the frame: a slice where they follow one another,
// else an array of intp (which pandas takes for a block's places as it is).
py::object Places(const std::vector<size_t> &places) {
  const size_t first = places.front();
  if (places.back() - first + 1 == places.size()) {
    return py::reinterpret_steal<py::object>(
        PySlice_New(py::int_(first).ptr(), py::int_(first + places.size()).ptr(), nullptr));
  }
  py::array_t<py::ssize_t> array(static_cast<py::ssize_t>(places.size()));
  py::ssize_t *data = array.mutable_data();
  for (size_t i = 0; i < places.size(); ++i) {
    data[i] = static_cast<py::ssize_t>(places[i]);
  }
  return std::move(array);
}

py::tuple FrameTuple(FrameLayout *layout) {
  const SheetFrame &frame = layout->frame;
  const auto rows = static_cast<size_t>(frame.rows);
  py::list names(frame.columns.size());
  for (size_t i = 0; i < frame.columns.size(); ++i) {
    const FrameColumn &c = frame.columns[i];
    if (c.header.kind != SlotKind::kBlank) {
      names[i] = HeaderObject(c.header);
    } else if (c.column < kCachedLetters) {
      names[i] = TheDtypes().letters[c.column];
    } else {
      names[i] = py::str(qpwhost::ColumnName(c.column));
    }
  }
  py::list blocks(layout->blocks.size());
  for (size_t b = 0; b < layout->blocks.size(); ++b) {
    FrameBlock &block = layout->blocks[b];
    blocks[b] = py::make_tuple(BlockArray(&block, rows, frame.dateOrigin), Places(block.places),
                               static_cast<int>(block.type));
    if (BlockBytes(block) > kHeldBlockBytes) {
      block = FrameBlock();
    }
  }
  return py::make_tuple(frame.section, frame.number, frame.name, frame.key, frame.firstSlot,
                        frame.rows, names, blocks);
}

}  // namespace qpwpy
