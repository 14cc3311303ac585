// Handing work from one thread to the next: batches in order through a queue
// that allocates nothing, and the first failure of any thread kept to be
// thrown again where the work is waited for.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>

namespace qpwhost {

// At most N batches, first in first out.
template <typename Batch, size_t N>
class BatchQueue {
 public:
  // Never waits: the queue has room for every batch there is.
  void Put(Batch *batch) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batches_[(first_ + count_) % N] = batch;
      ++count_;
    }
    ready_.notify_one();
  }

  // The next batch, once there is one; nullptr once the queue has ended and
  // holds none.
  Batch *Next() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return count_ != 0 || ended_; });
    if (count_ == 0) {
      return nullptr;
    }
    Batch *batch = batches_[first_];
    first_ = (first_ + 1) % N;
    --count_;
    return batch;
  }

  // No batch comes after those put so far.
  void End() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    ready_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::array<Batch *, N> batches_{};
  size_t first_ = 0;
  size_t count_ = 0;
  bool ended_ = false;
};

// The first exception that steps on several threads threw; after it, steps
// are no longer run.
class FirstFailure {
 public:
  template <typename Step>
  void Run(Step step) {
    if (failed_.load(std::memory_order_acquire)) {
      return;
    }
    try {
      step();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) {
        failure_ = std::current_exception();
      }
      failed_.store(true, std::memory_order_release);
    }
  }

  // Once the threads are joined: throws the failure again, if there was one.
  void Rethrow() {
    if (failure_) {
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
  }

 private:
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::exception_ptr failure_;
};

}  // namespace qpwhost
