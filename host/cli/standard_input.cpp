#include "host/cli/standard_input.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/classify/file_check.h"

namespace qpwhost {

namespace {

// The bytes that tell a notebook from anything else: its file-header record
// and version word, or a compound document's signature.
constexpr size_t kHeadBytes = 8;

size_t ReadSome(void *to, size_t n) {
  return std::fread(to, 1, n, stdin);
}

}  // namespace

FILE *CopyStandardInput(uint64_t maxBytes, bool anyFile, std::string *error) {
  std::vector<uint8_t> head(kHeadBytes);
  size_t got = 0;
  while (got < head.size()) {
    const size_t n = ReadSome(head.data() + got, head.size() - got);
    if (n == 0) {
      break;
    }
    got += n;
  }
  if (std::ferror(stdin)) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
    return nullptr;
  }
  head.resize(got);
  if (!anyFile) {
    const FileCheck check = CheckNotebookBytes(head, CheckDepth::kHead);
    if (!Readable(check)) {
      *error = check.cause;
      return nullptr;
    }
  }
  FILE *copy = std::tmpfile();
  if (copy == nullptr) {
    *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return nullptr;
  }
  uint64_t total = got;
  bool over = total > maxBytes;
  std::fwrite(head.data(), 1, head.size(), copy);
  char buffer[1 << 16];
  size_t n = 0;
  while (!over && (n = ReadSome(buffer, sizeof buffer)) > 0) {
    total += n;
    if (total > maxBytes) {
      over = true;
      break;
    }
    if (std::fwrite(buffer, 1, n, copy) != n) {
      break;
    }
  }
  if (over) {
    *error = "standard input holds more than " + std::to_string(maxBytes) +
             " bytes, the most --max-input lets it hold";
  } else if (std::ferror(stdin) || std::ferror(copy) || std::fflush(copy) != 0) {
    *error = std::string("cannot be copied to a temporary file: ") + std::strerror(errno);
  } else {
    return copy;
  }
  std::fclose(copy);
  return nullptr;
}

bool ParseByteCount(const std::string &text, uint64_t *bytes) {
  if (text.empty() || text.size() > 20) {
    return false;
  }
  uint64_t n = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (n > (UINT64_MAX - 9) / 10) {
      return false;
    }
    n = n * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (i == 0) {
    return false;
  }
  unsigned shift = 0;
  if (i + 1 == text.size()) {
    const char unit = text[i];
    shift = unit == 'K' || unit == 'k'   ? 10
            : unit == 'M' || unit == 'm' ? 20
            : unit == 'G' || unit == 'g' ? 30
                                         : 99;
    if (shift == 99) {
      return false;
    }
  } else if (i != text.size()) {
    return false;
  }
  if (n > (UINT64_MAX >> shift)) {
    return false;
  }
  *bytes = n << shift;
  return true;
}

}  // namespace qpwhost
