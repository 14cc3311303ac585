// Work on many notebooks side by side, its results taken in input order.
#pragma once

#include <cstddef>
#include <functional>

namespace qpwhost {

// Runs work(i) for every i below `count` on up to `jobs` threads, and
// deliver(i) on the calling thread in the order of i, each as soon as its work
// and every delivery before it are done. At most `window` (at least `jobs`)
// items are begun and not yet delivered, which bounds what waits to be
// delivered. With one job, or where no thread can be started, each item is
// worked and delivered in turn on the calling thread. An exception from work
// or deliver ends the run (the threads joined) and is thrown on.
void RunInOrder(size_t count, unsigned jobs, size_t window, const std::function<void(size_t)> &work,
                const std::function<void(size_t)> &deliver);

}  // namespace qpwhost
