#include "host/write/library_messages.h"

#include <sys/types.h>

namespace qpwhost {

namespace {

ssize_t Gather(void *cookie, const char *data, size_t size) {
  auto *m = static_cast<LibraryMessages *>(cookie);
  if (m->text.size() < kLibraryMessageBytes) {
    m->text.append(data, std::min(size, kLibraryMessageBytes - m->text.size()));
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
  if (m->capture != nullptr) {
    return;
  }
  cookie_io_functions_t functions{};
  functions.write = Gather;
  m->capture = fopencookie(m, "w", functions);
  if (m->capture == nullptr) {
    return;
  }
  setvbuf(m->capture, nullptr, _IONBF, 0);
  // The C library lets a program name another stream stderr.
  m->saved = stderr;
  stderr = m->capture;
}

void EndLibraryMessages(LibraryMessages *m) {
  if (m->capture == nullptr) {
    return;
  }
  stderr = m->saved;
  fclose(m->capture);
  m->capture = nullptr;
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
