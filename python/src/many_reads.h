// Notebooks read side by side on threads of their own, each as one
// read_frames call reads one (opened by its path, its frames laid out), and
// handed over as they finish through a bounded queue. Nothing here touches
// Python: a caller holding the interpreter's lock takes only the finished
// frames' objects, while the threads read on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "python/src/laid_out_read.h"

namespace qpwpy {

struct ManyRead {
  size_t index = 0;   // into the paths
  size_t reader = 0;  // the thread that read it (and whose memory it holds)
  LaidOutRead read;
};

class ManyReads {
 public:
  ManyReads(std::vector<std::string> paths, ReadSetup setup, FrameOptions options, size_t threads);
  // Stops the readings and joins their threads.
  ~ManyReads();
  ManyReads(const ManyReads &) = delete;
  ManyReads &operator=(const ManyReads &) = delete;

  // Every notebook read since the last call, waiting for as many as there
  // are threads (or all that are left), to be woken once for them, and
  // calling `look` every 20 ms while it waits; none once all are handed over
  // or Stop was called.
  std::vector<ManyRead> Next(const std::function<void()> &look);
  // Readings whose objects were made, left for the threads that read them
  // to free as they go: the caller need not wait for it, and memory goes
  // back to the thread that took it, without waiting for another's.
  void Recycle(std::vector<ManyRead> reads);
  void Stop();

 private:
  void Work(size_t reader);
  bool Ready() const;
  ManyRead ReadOne(size_t index);

  std::vector<std::string> paths_;
  ReadSetup setup_;
  FrameOptions options_;
  size_t bound_;  // finished readings held at most
  size_t batch_;  // finished readings the caller is woken for
  std::atomic<size_t> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable ready_;  // the caller's: a reading done, or the stop
  std::condition_variable room_;   // the readers': room for a finished reading, or the stop
  std::deque<ManyRead> done_;
  std::vector<std::vector<ManyRead>> spent_;  // Recycle's, per thread, to be freed by it
  size_t handed_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace qpwpy
