#include "python/src/unlocked.h"

#include <pybind11/pybind11.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace py = pybind11;

namespace qpwpy {

namespace {

constexpr auto kSignalLook = std::chrono::milliseconds(20);

unsigned long MainThread() {
  static const unsigned long ident =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  return ident;
}

// The interpreter is ending, or has ended (its thread states are gone).
bool Finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0 || Py_IsInitialized() == 0;
#else
  return _Py_IsFinalizing() != 0 || Py_IsInitialized() == 0;
#endif
}

// Set once the interpreter begins to exit (its atexit handlers run), and
// the threads between that look and the lock: the exit waits for them.
std::atomic<bool> exiting{false};
std::atomic<int> relocking{0};

// Takes the lock again. A thread other than the main one waits, once the
// interpreter exits, for the end of the process instead: taking the lock
// then would end the thread by unwinding it through the caller.
void Relock(PyThreadState *state, bool main) {
  if (main) {
    PyEval_RestoreThread(state);
    return;
  }
  ++relocking;
  if (exiting || Finalizing()) {
    --relocking;
    for (;;) {
      pause();
    }
  }
  PyEval_RestoreThread(state);
  --relocking;
}

// At exit, before the interpreter ends: no thread comes back for the lock
// from now on, and those on their way have it and are gone again.
void AtExit() {
  exiting = true;
  PyThreadState *state = PyEval_SaveThread();
  while (relocking != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  PyEval_RestoreThread(state);
}

}  // namespace

void InitUnlocked() {
  MainThread();
  py::module_::import("atexit").attr("register")(py::cpp_function(&AtExit));
}

void RunUnlocked(const std::function<void(const Look &)> &work, std::atomic<bool> *stop) {
  const bool main = PyThread_get_thread_ident() == MainThread();
  PyThreadState *state = PyEval_SaveThread();
  if (!main) {
    work([] {});
    Relock(state, false);
    return;
  }
  bool raised = false;
  auto last = std::chrono::steady_clock::now();
  work([&] {
    const auto now = std::chrono::steady_clock::now();
    if (raised || now - last < kSignalLook) {
      return;
    }
    last = now;
    PyEval_RestoreThread(state);
    raised = PyErr_CheckSignals() != 0;
    state = PyEval_SaveThread();
    if (raised) {
      stop->store(true);
    }
  });
  Relock(state, true);
  if (raised) {
    throw py::error_already_set();
  }
}

void RunUnlocked(const std::function<void()> &work) {
  const bool main = PyThread_get_thread_ident() == MainThread();
  PyThreadState *state = PyEval_SaveThread();
  work();
  Relock(state, main);
}

}  // namespace qpwpy
