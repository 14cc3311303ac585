#include "python/src/frame_arrays.h"

#include <datetime.h>
#include <pybind11/numpy.h>

#include <cstring>
#include <memory>

namespace py = pybind11;

namespace qpwpy {

namespace {

// An array of `shape` over the numbers of `values`, which it keeps alive.
template <typename T>
py::array AdoptedArray(std::vector<T> values, const char *dtype, std::vector<py::ssize_t> shape) {
  auto owned = std::make_unique<std::vector<T>>(std::move(values));
  T *data = owned->data();
  py::capsule base(owned.get(), [](void *p) { delete static_cast<std::vector<T> *>(p); });
  owned.release();
  return py::array(py::dtype(dtype), std::move(shape), data, base);
}

std::vector<py::ssize_t> Shape(size_t columns, size_t rows) {
  return {static_cast<py::ssize_t>(columns), static_cast<py::ssize_t>(rows)};
}

// A str of `size` characters from `units`, the largest `maxChar`: Python
// keeps it in the units TextUnitBytes gives, as `units` holds it.
PyObject *NewText(const char *units, size_t size, char32_t maxChar) {
  PyObject *text = PyUnicode_New(static_cast<Py_ssize_t>(size), static_cast<Py_UCS4>(maxChar));
  if (text != nullptr) {
    std::memcpy(PyUnicode_DATA(text), units, size * TextUnitBytes(maxChar));
  }
  return text;
}

PyObject *NewObject(const ObjectCell &c, const FrameBlock &block, const PyDateTime_CAPI **api) {
  switch (c.kind) {
    case ObjectKind::kText:
      return NewText(block.units.data() + c.textBegin, c.textSize, c.maxChar);
    case ObjectKind::kUtf8:
      return PyUnicode_DecodeUTF8(block.utf8.data() + c.textBegin,
                                  static_cast<Py_ssize_t>(c.textSize), nullptr);
    case ObjectKind::kInteger:
      return PyLong_FromLongLong(c.integer);
    case ObjectKind::kFloat:
      return PyFloat_FromDouble(c.number);
    case ObjectKind::kDateTime:
    case ObjectKind::kTimedelta:
      break;
  }
  if (*api == nullptr) {
    *api = static_cast<const PyDateTime_CAPI *>(PyCapsule_Import(PyDateTime_CAPSULE_NAME, 0));
    if (*api == nullptr) {
      return nullptr;
    }
  }
  if (c.kind == ObjectKind::kTimedelta) {
    constexpr int64_t kMicrosecondsPerSecond = 1000000;
    return (*api)->Delta_FromDelta(0, static_cast<int>(c.integer / kMicrosecondsPerSecond),
                                   static_cast<int>(c.integer % kMicrosecondsPerSecond), 1,
                                   (*api)->DeltaType);
  }
  const CivilTime &t = c.time;
  return (*api)->DateTime_FromDateAndTime(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                          t.microsecond, Py_None, (*api)->DateTimeType);
}

// An object array of columns x rows: None, and the block's cells in their slots.
py::array ObjectArray(const FrameBlock &block, size_t rows) {
  const size_t slotCount = block.places.size() * rows;
  py::array data(py::dtype("object"), Shape(block.places.size(), rows));
  auto **slots = static_cast<PyObject **>(data.mutable_data());
  const PyDateTime_CAPI *api = nullptr;
  size_t next = 0;  // into block.objects, which are in slot order
  for (size_t i = 0; i < slotCount; ++i) {
    PyObject *value = Py_None;
    if (next < block.objects.size() && block.objects[next].slot == i) {
      value = NewObject(block.objects[next++], block, &api);
      if (value == nullptr) {
        throw py::error_already_set();
      }
    } else {
      Py_INCREF(value);
    }
    Py_XDECREF(slots[i]);
    slots[i] = value;
  }
  return data;
}

py::array ValuesArray(FrameBlock &block, size_t rows) {
  const std::vector<py::ssize_t> shape = Shape(block.places.size(), rows);
  switch (block.type) {
    case ColumnType::kInt64:
      return AdoptedArray(std::move(block.integers), "int64", shape);
    case ColumnType::kFloat64:
      return AdoptedArray(std::move(block.floats), "float64", shape);
    case ColumnType::kDatetime:
      return AdoptedArray(std::move(block.integers), "datetime64[ns]", shape);
    case ColumnType::kTimedelta:
      return AdoptedArray(std::move(block.integers), "timedelta64[ns]", shape);
    case ColumnType::kObject:
      break;
  }
  return ObjectArray(block, rows);
}

}  // namespace

py::list BlockArrays(std::vector<FrameBlock> blocks, size_t rows) {
  py::list out;
  for (FrameBlock &block : blocks) {
    py::array values = ValuesArray(block, rows);
    const auto columns = static_cast<py::ssize_t>(block.places.size());
    out.append(py::make_tuple(
        values, AdoptedArray(std::move(block.places), "intp", std::vector<py::ssize_t>{columns})));
  }
  return out;
}

py::object NameArray(const std::vector<std::string> &names) {
  py::array data(py::dtype("object"),
                 std::vector<py::ssize_t>{static_cast<py::ssize_t>(names.size())});
  auto **slots = static_cast<PyObject **>(data.mutable_data());
  for (size_t i = 0; i < names.size(); ++i) {
    py::str name(names[i]);
    Py_XDECREF(slots[i]);
    slots[i] = name.release().ptr();
  }
  return std::move(data);
}

}  // namespace qpwpy
