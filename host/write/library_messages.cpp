#include "host/write/library_messages.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace qpwhost {

namespace {

// The one stream that stands for stderr while any writer gathers: stderr is
// the process's own.
struct Gathering {
  std::mutex lock;
  size_t users = 0;
  FILE *saved = nullptr;
  FILE *stream = nullptr;
  std::string text;  // since the first user began, bounded
};

Gathering &Shared() {
  static Gathering gathering;
  return gathering;
}

ssize_t Gather(void *cookie, const char *data, size_t size) {
  auto *g = static_cast<Gathering *>(cookie);
  std::lock_guard<std::mutex> hold(g->lock);
  if (g->text.size() < 4 * kLibraryMessageBytes) {
    g->text.append(data, std::min(size, 4 * kLibraryMessageBytes - g->text.size()));
  }
  return static_cast<ssize_t>(size);
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '.' || s.back() == '\r')) {
    s.pop_back();
  }
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

}  // namespace

void GatherLibraryMessages(LibraryMessages *m) {
  if (m->gathering) {
    return;
  }
  Gathering &g = Shared();
  std::lock_guard<std::mutex> hold(g.lock);
  if (g.users == 0) {
    cookie_io_functions_t functions{};
    functions.write = Gather;
    g.stream = fopencookie(&g, "w", functions);
    if (g.stream == nullptr) {
      return;
    }
    setvbuf(g.stream, nullptr, _IONBF, 0);
    g.text.clear();
    // The C library lets a program name another stream stderr.
    g.saved = stderr;
    stderr = g.stream;
  }
  ++g.users;
  m->gathering = true;
  m->from = g.text.size();
}

void EndLibraryMessages(LibraryMessages *m) {
  if (!m->gathering) {
    return;
  }
  m->gathering = false;
  Gathering &g = Shared();
  std::lock_guard<std::mutex> hold(g.lock);
  m->text = g.text.substr(std::min(m->from, g.text.size()), kLibraryMessageBytes);
  if (--g.users == 0) {
    stderr = g.saved;
    FILE *stream = g.stream;
    g.stream = nullptr;
    // Its writes take the lock: closed once it is let go.
    g.lock.unlock();
    fclose(stream);
    g.lock.lock();
  }
}

std::string LibraryMessageCause(const std::string &text) {
  const std::string system = "System error = ";
  if (size_t at = text.find(system); at != std::string::npos) {
    at += system.size();
    return Trimmed(text.substr(at, text.find('\n', at) - at));
  }
  std::string line = text.substr(0, text.find('\n'));
  // "[ERROR][file.c:12]: what" or "[ERROR] function(): what".
  if (!line.empty() && line[0] == '[') {
    size_t end = line.find("]: ");
    if (end == std::string::npos) {
      end = line.find("): ");
    }
    if (end != std::string::npos) {
      line = line.substr(end + 3);
    }
  }
  return Trimmed(line);
}

}  // namespace qpwhost
