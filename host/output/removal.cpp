#include "host/output/removal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>

namespace qpwhost {

namespace {

// Slots in blocks that are linked once and never freed, so that a handler
// can walk them at any moment without a lock. A slot holds its name while
// it is registered, nullptr otherwise.
constexpr unsigned kSlotsPerBlock = 256;

// A slot is claimed, then given its kind and its name; a handler reads only
// the name and the kind set before it.
struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<bool> folder{false};
  std::atomic<char *> path{nullptr};
};

struct Block {
  Slot slots[kSlotsPerBlock];
  std::atomic<Block *> next{nullptr};
};

Block gFirst;
// Handlers running: a name is freed only when none can still be reading it.
std::atomic<int> gHandling{0};
volatile sig_atomic_t gSizeLimit = 0;

// SIGPIPE too: a reader of stdout that goes (`| head`) ends the program.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void RemoveRegistered(bool folders) {
  for (Block *b = &gFirst; b != nullptr; b = b->next.load()) {
    for (Slot &s : b->slots) {
      char *path = s.path.load();
      if (path != nullptr && s.folder.load() == folders) {
        if (folders) {
          rmdir(path);
        } else {
          unlink(path);
        }
      }
    }
  }
}

// Only async-signal-safe calls: unlink, rmdir, signal, raise.
void OnEndingSignal(int signo) {
  gHandling.fetch_add(1);
  RemoveRegistered(false);
  // A folder inside another registered one goes first: each pass removes
  // the folders that are empty by then.
  for (int pass = 0; pass < 8; ++pass) {
    RemoveRegistered(true);
  }
  signal(signo, SIG_DFL);
  raise(signo);
}

void OnSizeLimit(int) {
  gSizeLimit = 1;
}

}  // namespace

void RemoveOnSignals() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) {
    return;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int signo : kEndingSignals) {
    sigaddset(&action.sa_mask, signo);
  }
  action.sa_handler = OnEndingSignal;
  for (int signo : kEndingSignals) {
    struct sigaction old {};
    // A signal the program was started to ignore stays ignored.
    if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
      sigaction(signo, &action, nullptr);
    }
  }
  struct sigaction limit {};
  sigemptyset(&limit.sa_mask);
  limit.sa_handler = OnSizeLimit;
  sigaction(SIGXFSZ, &limit, nullptr);
}

RemovalId RegisterRemoval(const std::string &path, bool folder) {
  char *copy = new (std::nothrow) char[path.size() + 1];
  if (copy == nullptr) {
    return 0;
  }
  std::memcpy(copy, path.c_str(), path.size() + 1);
  unsigned base = 0;
  for (Block *b = &gFirst;; base += kSlotsPerBlock) {
    for (unsigned i = 0; i < kSlotsPerBlock; ++i) {
      bool free = false;
      Slot &s = b->slots[i];
      if (!s.claimed.load() && s.claimed.compare_exchange_strong(free, true)) {
        s.folder.store(folder);
        s.path.store(copy);
        return base + i + 1;
      }
    }
    Block *next = b->next.load();
    if (next == nullptr) {
      Block *grown = new (std::nothrow) Block;
      if (grown == nullptr) {
        delete[] copy;
        return 0;
      }
      if (!b->next.compare_exchange_strong(next, grown)) {
        delete grown;  // another thread linked one first: `next` is it
      } else {
        next = grown;
      }
    }
    b = next;
  }
}

void UnregisterRemoval(RemovalId id) {
  if (id == 0) {
    return;
  }
  Block *b = &gFirst;
  for (unsigned index = id - 1; index >= kSlotsPerBlock; index -= kSlotsPerBlock) {
    b = b->next.load();
  }
  Slot &s = b->slots[(id - 1) % kSlotsPerBlock];
  char *path = s.path.exchange(nullptr);
  // A handler that runs now ends the program; until it does, the name it
  // may be reading stays.
  while (gHandling.load() != 0) {
    pause();
  }
  delete[] path;
  s.claimed.store(false);
}

bool FileSizeLimitReached() {
  return gSizeLimit != 0;
}

}  // namespace qpwhost
