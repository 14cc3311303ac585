/*
 * Reader threads claim paths by a shared counter, read each notebook without the lock and queue it
 * in done_, while Next drains that queue for the caller. Readings given back through Recycle go to
 * the thread that made them, which frees them. mutex_ guards the queue, spent_ and handed_, and a
 * stop wakes both sides.
 */
#include "python/src/many_reads.h"

#include <algorithm>
#include <chrono>

namespace qpwpy {

ManyReads::ManyReads(std::vector<std::string> paths, ReadSetup setup, FrameOptions options,
                     size_t threads)
    : paths_(std::move(paths)),
      setup_(std::move(setup)),
      options_(std::move(options)),
      bound_(2 * threads),
      batch_(threads),
      spent_(threads) {
  for (size_t i = 0; i < threads && i < paths_.size(); ++i) {
    threads_.emplace_back([this, i] { Work(i); });
  }
}

ManyReads::~ManyReads() {
  Stop();
  for (std::thread &t : threads_) {
    t.join();
  }
}

void ManyReads::Stop() {
  // Setting the flag under the lock keeps a reader from testing it, missing the notify and then
  // sleeping for good.
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  ready_.notify_all();
  room_.notify_all();
}

ManyRead ManyReads::ReadOne(size_t index) {
  ManyRead read;
  read.index = index;
  ReadControl control;
  const std::function<void()> look = [this, &control] {
    if (stopped_) {
      control.stop = true;
    }
  };
  control.look = &look;
  ReadPathLaidOut(paths_[index], setup_, options_, &control, &read.read);
  return read;
}

void ManyReads::Recycle(std::vector<ManyRead> reads) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (ManyRead &read : reads) {
    spent_[read.reader].push_back(std::move(read));
  }
}

// The caller has what it waits for: the stop, every notebook handed over, or
// a batch of readings (or every one still to come).
bool ManyReads::Ready() const {
  // With 4 threads and 10 paths, 8 of them handed over, min(4, 2) lets the last 2 wake the caller.
  return stopped_ || handed_ == paths_.size() ||
         done_.size() >= std::min(batch_, paths_.size() - handed_);
}

void ManyReads::Work(size_t reader) {
  std::vector<ManyRead> spent;
  for (;;) {
    // Frees the readings recycled in the last round before the lock is taken, so that freeing
    // holds up no other thread.
    spent.clear();
    const size_t index = next_++;
    if (index >= paths_.size() || stopped_) {
      return;
    }
    ManyRead read = ReadOne(index);
    read.reader = reader;
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return stopped_ || done_.size() < bound_; });
    if (stopped_) {
      return;
    }
    done_.push_back(std::move(read));
    spent.swap(spent_[reader]);
    if (Ready()) {
      ready_.notify_one();
    }
  }
}

std::vector<ManyRead> ManyReads::Next(const std::function<void()> &look) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!ready_.wait_for(lock, std::chrono::milliseconds(20), [this] { return Ready(); })) {
    // Unlocked because `look` may call Stop, which takes the same mutex.
    lock.unlock();
    look();
    lock.lock();
  }
  std::vector<ManyRead> reads;
  if (stopped_) {
    return reads;
  }
  reads.reserve(done_.size());
  for (ManyRead &read : done_) {
    reads.push_back(std::move(read));
  }
  done_.clear();
  handed_ += reads.size();
  if (reads.size() == 1) {
    room_.notify_one();
  } else if (!reads.empty()) {
    room_.notify_all();
  }
  return reads;
}

}  // namespace qpwpy
