// A growable array of plain values in malloc's memory: grown with realloc
// (the C library moves a large block by remapping its pages, not by copying
// them), and handed whole to the array that keeps it, which frees it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qpwpy {

template <typename T>
class GrowBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "GrowBuffer holds plain values");

 public:
  GrowBuffer() = default;
  GrowBuffer(GrowBuffer &&o) noexcept
      : data_(std::exchange(o.data_, nullptr)),
        size_(std::exchange(o.size_, 0)),
        capacity_(std::exchange(o.capacity_, 0)) {}
  GrowBuffer &operator=(GrowBuffer &&o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
    return *this;
  }
  GrowBuffer(const GrowBuffer &) = delete;
  GrowBuffer &operator=(const GrowBuffer &) = delete;
  ~GrowBuffer() { std::free(data_); }

  T *data() { return data_; }
  const T *data() const { return data_; }
  size_t size() const { return size_; }
  T &operator[](size_t i) { return data_[i]; }
  const T &operator[](size_t i) const { return data_[i]; }

  // Grows or cuts to `size` values, the new ones `fill`; false, changing
  // nothing, when memory runs out.
  bool Resize(size_t size, T fill) {
    if (size > capacity_ && !Reserve(size + size / 4 + 16)) {
      return false;
    }
    for (size_t i = size_; i < size; ++i) {
      data_[i] = fill;
    }
    size_ = size;
    return true;
  }

  // Appends `count` values from `values`; false when memory runs out.
  bool Append(const T *values, size_t count) {
    if (size_ + count > capacity_ && !Reserve(size_ + count + (size_ + count) / 4 + 64)) {
      return false;
    }
    std::memcpy(static_cast<void *>(data_ + size_), values, count * sizeof(T));
    size_ += count;
    return true;
  }

  // The values, which the caller now frees with std::free; the buffer is left empty.
  T *Release() {
    if (data_ == nullptr) {
      data_ = static_cast<T *>(std::malloc(sizeof(T)));  // numpy takes no null data
    }
    size_ = capacity_ = 0;
    return std::exchange(data_, nullptr);
  }

 private:
  bool Reserve(size_t capacity) {
    void *grown = std::realloc(data_, capacity * sizeof(T));
    if (grown == nullptr) {
      return false;
    }
    data_ = static_cast<T *>(grown);
    capacity_ = capacity;
    return true;
  }

  T *data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace qpwpy
