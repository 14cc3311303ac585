#include "host/show/code_page.h"

#include <cerrno>

namespace qpwhost {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
constexpr const char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

bool OpenCodePage(const std::string &name, CodePage *page) {
  CloseCodePage(page);
  page->undefined = 0;
  if (name.empty()) {
    return false;
  }
  page->converter = iconv_open("UTF-8", name.c_str());
  return page->converter != kClosed;
}

void CloseCodePage(CodePage *page) {
  if (page->converter != kClosed) {
    iconv_close(page->converter);
    page->converter = kClosed;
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
    size_t done = iconv(page->converter, &in, &inLeft, &outAt, &outLeft);
    out.append(buffer, static_cast<size_t>(outAt - buffer));
    if (done != static_cast<size_t>(-1) || errno == E2BIG) {
      continue;
    }
    // EILSEQ (a byte the code page does not define) or EINVAL (a sequence
    // cut short at the end): one byte becomes U+FFFD, and the rest goes on.
    out += kReplacement;
    ++page->undefined;
    ++in;
    --inLeft;
    iconv(page->converter, nullptr, nullptr, nullptr, nullptr);
  }
  char *outAt = buffer;
  size_t outLeft = sizeof buffer;
  iconv(page->converter, nullptr, nullptr, &outAt, &outLeft);
  out.append(buffer, static_cast<size_t>(outAt - buffer));
  return out;
}

}  // namespace qpwhost
