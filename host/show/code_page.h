// Notebook text to UTF-8 through the code page the notebook was written in,
// converted by the system's iconv. A byte the code page does not define
// becomes U+FFFD, and is counted.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qpwhost {

// The program wrote the machine's Windows code page; most machines had this.
constexpr const char *kDefaultCodePage = "WINDOWS-1252";

struct CodePage {
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  std::string name;        // the name it was opened by
  uint64_t undefined = 0;  // bytes replaced by U+FFFD so far
};

// Opens the code page of that name (any name iconv knows: "CP437",
// "CP1250", ...); false when iconv knows none of that name. A converter the
// same thread closed before is taken again, reset, where there is one:
// opening and closing one waits on the C library's lock of its table of
// conversions, which every thread shares.
bool OpenCodePage(const std::string &name, CodePage *page);
// Closes the page on the thread that opened it; its converter is kept for
// the thread's next opening (a few of them, closed when the thread ends).
void CloseCodePage(CodePage *page);

// True when iconv converts from a code page of that name.
bool CodePageKnown(const std::string &name);

// The UTF-8 text of `bytes` (the page must be open); every undefined byte, and a sequence cut short
// at the end, is U+FFFD and adds one to page->undefined.
std::string CodePageToUtf8(std::string_view bytes, CodePage *page);

// An open code page that closes itself.
class CodePageHolder {
 public:
  CodePageHolder() = default;
  CodePageHolder(const CodePageHolder &) = delete;
  CodePageHolder &operator=(const CodePageHolder &) = delete;
  ~CodePageHolder() { CloseCodePage(&page); }
  CodePage page;
};

}  // namespace qpwhost
