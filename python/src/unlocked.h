// Work done without the interpreter's lock, from a thread that holds it.
// Long work calls the look it is given as it goes: on the main thread, where
// signals are handled, at most every 20 ms it takes the lock for a moment
// and runs the signal handlers; one that raises (Ctrl-C) sets the work's
// stop flag, and once the work has ended its exception is raised. A thread
// that comes back for the lock while the interpreter is ending waits there
// for the process to end, as the interpreter would have it wait, without
// unwinding through the caller (the interpreter's atexit waits for those on
// their way back to have the lock and be gone again).
#pragma once

#include <atomic>
#include <functional>

namespace qpwpy {

using Look = std::function<void()>;

// Notes the main thread (call once, at import, with the lock held).
void InitUnlocked();

// Runs `work`, which must not throw, without the lock, giving it the look;
// throws pybind11::error_already_set when a signal handler raised.
void RunUnlocked(const std::function<void(const Look &)> &work, std::atomic<bool> *stop);

// Runs short `work`, which must not throw, without the lock.
void RunUnlocked(const std::function<void()> &work);

}  // namespace qpwpy
