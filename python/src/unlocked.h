// Work done without the interpreter's lock, from a thread that holds it.
// On the main thread, where signals are handled, the work runs on a thread
// of its own while the caller looks for a signal (Ctrl-C) every 20 ms; a
// handler that raises sets the work's stop flag and, once the work has
// ended, its exception is raised. A thread that comes back for the lock
// while the interpreter is ending waits there for the process to end, as
// the interpreter would have it wait, without unwinding through the caller.
#pragma once

#include <atomic>
#include <functional>

namespace qpwpy {

// Notes the main thread (call once, at import, with the lock held).
void InitUnlocked();

// Runs `work`, which must not throw, without the lock; throws
// pybind11::error_already_set when a signal handler raised.
void RunUnlocked(const std::function<void()> &work, std::atomic<bool> *stop);

}  // namespace qpwpy
