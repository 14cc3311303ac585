#include "host/cli/job_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qpwhost {

namespace {

// Each side is woken only for what it waits on: the calling thread when the
// item it delivers next is done, a worker when an item may be begun.
struct Shared {
  std::mutex mutex;
  std::condition_variable ready;  // the calling thread's
  std::condition_variable room;   // the workers'
  size_t next = 0;                // the first item not begun
  size_t delivered = 0;           // the items delivered
  bool stop = false;
  std::vector<char> done;
  std::vector<std::exception_ptr> failures;
};

void Worker(size_t count, size_t window, const std::function<void(size_t)> &work, Shared *s) {
  std::unique_lock<std::mutex> lock(s->mutex);
  for (;;) {
    s->room.wait(lock,
                 [&] { return s->stop || s->next >= count || s->next < s->delivered + window; });
    if (s->stop || s->next >= count) {
      return;
    }
    const size_t i = s->next++;
    lock.unlock();
    try {
      work(i);
    } catch (...) {
      lock.lock();
      s->failures[i] = std::current_exception();
      lock.unlock();
    }
    lock.lock();
    s->done[i] = 1;
    if (i == s->delivered) {
      s->ready.notify_one();
    }
  }
}

}  // namespace

void RunInOrder(size_t count, unsigned jobs, size_t window, const std::function<void(size_t)> &work,
                const std::function<void(size_t)> &deliver) {
  Shared s;
  s.done.assign(count, 0);
  s.failures.resize(count);
  window = std::max<size_t>(window, jobs);
  std::vector<std::thread> threads;
  for (unsigned k = 0; jobs > 1 && k < jobs && k < count; ++k) {
    try {
      threads.emplace_back(Worker, count, window, std::cref(work), &s);
    } catch (const std::system_error &) {
      break;  // as many as could be started
    }
  }
  if (threads.empty()) {
    for (size_t i = 0; i < count; ++i) {
      work(i);
      deliver(i);
    }
    return;
  }
  std::exception_ptr failure;
  for (size_t i = 0; i < count && !failure; ++i) {
    {
      std::unique_lock<std::mutex> lock(s.mutex);
      s.ready.wait(lock, [&] { return s.done[i] != 0; });
      failure = s.failures[i];
    }
    if (!failure) {
      try {
        deliver(i);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.delivered = i + 1;
      s.stop = failure != nullptr;
    }
    // One more item may be begun (all of them, to end, once stopped).
    if (failure) {
      s.room.notify_all();
    } else {
      s.room.notify_one();
    }
  }
  // The workers still waiting for room find every item begun, and end.
  s.room.notify_all();
  for (std::thread &t : threads) {
    t.join();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace qpwhost
