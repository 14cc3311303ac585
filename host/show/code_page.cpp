/*
 * Converts notebook bytes to UTF-8 with iconv and reuses converters within a thread. OpenCodePage
 * takes a spare converter of the same name or opens a new one, CloseCodePage hands it back to the
 * thread's spares, and CodePageToUtf8 converts in between. The spares are thread-local and need no
 * lock, which is why a page is to be closed on the thread that opened it.
 */
#include "host/show/code_page.h"

#include <cerrno>
#include <cstddef>
#include <utility>
#include <vector>

namespace qpwhost {

namespace {

// The value iconv_open returns on failure, so one comparison covers both a failed open and a
// closed page.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
constexpr const char kReplacement[] = "\xEF\xBF\xBD";

// A read holds two converters at once (the written and the measured text).
constexpr size_t kSpareConverters = 4;

// The converters this thread closed, by the name they were opened by.
class SpareConverters {
 public:
  SpareConverters() = default;
  SpareConverters(const SpareConverters &) = delete;
  SpareConverters &operator=(const SpareConverters &) = delete;
  ~SpareConverters() {
    for (auto &[name, converter] : spare_) {
      iconv_close(converter);
    }
  }

  iconv_t Take(const std::string &name) {
    for (size_t i = spare_.size(); i-- > 0;) {
      if (spare_[i].first == name) {
        iconv_t converter = spare_[i].second;
        // The entry leaves the list, so the converter has one owner at a time and the destructor
        // cannot close it while a page uses it.
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return converter;
      }
    }
    return kClosed;
  }

  void Keep(std::string name, iconv_t converter) {
    if (spare_.size() < kSpareConverters) {
      spare_.emplace_back(std::move(name), converter);
    } else {
      iconv_close(converter);
    }
  }

 private:
  std::vector<std::pair<std::string, iconv_t>> spare_;
};

SpareConverters &ThreadSpares() {
  thread_local SpareConverters spares;
  return spares;
}

}  // namespace

bool OpenCodePage(const std::string &name, CodePage *page) {
  // Closing first puts the page's old converter among the spares, where the Take below can find it
  // again.
  CloseCodePage(page);
  page->undefined = 0;
  if (name.empty()) {
    return false;
  }
  page->converter = ThreadSpares().Take(name);
  if (page->converter == kClosed) {
    page->converter = iconv_open("UTF-8", name.c_str());
  }
  if (page->converter == kClosed) {
    return false;
  }
  // Set on success alone; CloseCodePage later files the converter under this name.
  page->name = name;
  return true;
}

void CloseCodePage(CodePage *page) {
  if (page->converter != kClosed) {
    ThreadSpares().Keep(std::move(page->name), page->converter);
    page->converter = kClosed;
    page->name.clear();
  }
}

bool CodePageKnown(const std::string &name) {
  CodePage page;
  bool known = OpenCodePage(name, &page);
  CloseCodePage(&page);
  return known;
}

std::string CodePageToUtf8(std::string_view bytes, CodePage *page) {
  std::string out;
  iconv(page->converter, nullptr, nullptr, nullptr, nullptr);
  char buffer[256];
  char *in = const_cast<char *>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char *outAt = buffer;
    size_t outLeft = sizeof buffer;
    // iconv moves in and inLeft past what it converted, even when it fails. For 300 ASCII bytes
    // the first call fills the 256-byte buffer and reports E2BIG, and the second converts the
    // other 44.
    size_t done = iconv(page->converter, &in, &inLeft, &outAt, &outLeft);
    out.append(buffer, static_cast<size_t>(outAt - buffer));
    if (done != static_cast<size_t>(-1) || errno == E2BIG) {
      continue;
    }
    // EILSEQ (a byte the code page does not define) or EINVAL (a sequence
    // cut short at the end): one byte becomes U+FFFD, and the rest goes on.
    out += kReplacement;
    ++page->undefined;
    // Skipping exactly one byte ensures progress, so the loop ends on any input.
    ++in;
    --inLeft;
    iconv(page->converter, nullptr, nullptr, nullptr, nullptr);
  }
  char *outAt = buffer;
  size_t outLeft = sizeof buffer;
  // A null input makes iconv write out whatever it still holds back, which would otherwise be lost
  // from the end of the text.
  iconv(page->converter, nullptr, nullptr, &outAt, &outLeft);
  out.append(buffer, static_cast<size_t>(outAt - buffer));
  return out;
}

}  // namespace qpwhost
