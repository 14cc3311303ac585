// A reading on a thread of its own that hands what it reads over in pieces
// through a bounded queue, so a sheet of any size is walked with a few
// pieces in memory. When the consumer goes, the reading is stopped (its
// file's reads fail from then on) and its thread joined.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "python/src/read_file.h"

namespace qpwpy {

template <typename Piece>
class ReadStream {
 public:
  // Starts read(this) on its thread; it hands pieces over through Push, and
  // at most `queued` wait to be taken.
  ReadStream(std::function<FileRead(ReadStream *)> read, size_t queued) : queued_(queued) {
    worker_ = std::thread([this, read = std::move(read)] {
      FileRead result = read(this);
      std::lock_guard<std::mutex> lock(mutex_);
      result_ = std::move(result);
      finished_ = true;
      changed_.notify_all();
    });
  }
  ~ReadStream() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      control.stop = true;
      cancelled_ = true;
      queue_.clear();
      changed_.notify_all();
    }
    worker_.join();
  }
  ReadStream(const ReadStream &) = delete;
  ReadStream &operator=(const ReadStream &) = delete;

  // The next piece, waiting for it (calling `look` every 20 ms while it
  // waits); none once the reading has ended.
  std::optional<Piece> Next(const std::function<void()> &look) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(20),
                              [this] { return finished_ || !queue_.empty(); })) {
      lock.unlock();
      look();
      lock.lock();
    }
    if (queue_.empty()) {
      return std::nullopt;
    }
    Piece piece = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return piece;
  }

  // How the reading ended; call it once Next() gave none.
  const FileRead &Result() const { return result_; }

  // For the reading: hands over one piece, waiting while the queue is full.
  // False once the consumer has gone or the reading was stopped.
  bool Push(Piece piece) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return cancelled_ || control.stop || queue_.size() < queued_; });
    if (cancelled_ || control.stop) {
      return false;
    }
    queue_.push_back(std::move(piece));
    changed_.notify_all();
    return true;
  }

  // Stops the reading; a Push waiting for room gives up.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    control.stop = true;
    changed_.notify_all();
  }

  ReadControl control;  // the reading's

 private:
  size_t queued_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queue_;
  bool finished_ = false;  // the reading has ended
  bool cancelled_ = false;
  FileRead result_;
  std::thread worker_;
};

}  // namespace qpwpy
