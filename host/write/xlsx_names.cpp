#include "host/write/xlsx_names.h"

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <vector>

#include "host/show/escape.h"

namespace qpwhost {

namespace {

// The characters of UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string &text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xC0) {
      n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    }
    while (n > 1 && i + n > text.size()) {
      --n;
    }
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

bool Forbidden(const std::string &c) {
  return c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F ||
                           std::string("[]:*?/\\").find(c[0]) != std::string::npos);
}

// The name's characters, cut to `limit` (a character beyond the basic plane
// counts twice, as the format counts UTF-16 units), with what the format
// forbids replaced.
std::string Valid(const std::vector<std::string> &chars, size_t limit) {
  std::vector<std::string> kept;
  size_t units = 0;
  for (const std::string &c : chars) {
    units += c.size() == 4 ? 2u : 1u;
    if (units > limit) {
      break;
    }
    kept.push_back(Forbidden(c) ? "_" : c);
  }
  if (!kept.empty() && kept.front() == "'") {
    kept.front() = "_";
  }
  if (!kept.empty() && kept.back() == "'") {
    kept.back() = "_";
  }
  std::string name;
  for (const std::string &c : kept) {
    name += c;
  }
  return name;
}

// The name compared without regard to case: each character lowered from its
// upper case (so that both cases of a letter, and the forms that share an
// upper case, meet), by the C library's Unicode tables.
std::string Folded(const std::vector<std::string> &chars, locale_t utf8) {
  std::string folded;
  for (const std::string &c : chars) {
    char32_t cp = 0;
    const auto lead = static_cast<unsigned char>(c[0]);
    cp = c.size() == 1 ? lead : lead & (0x7F >> c.size());
    for (size_t i = 1; i < c.size(); ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
    }
    if (utf8 != static_cast<locale_t>(0)) {
      cp = static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(cp), utf8), utf8));
    } else if (cp < 0x80) {
      cp = static_cast<char32_t>(std::tolower(static_cast<int>(cp)));
    }
    AppendUtf8(cp, &folded);
  }
  return folded;
}

}  // namespace

WorksheetNames::WorksheetNames()
    : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
  // A name that spreadsheet programs keep for themselves.
  taken_.insert(Folded(Characters("History"), utf8_));
}

WorksheetNames::~WorksheetNames() {
  if (utf8_ != static_cast<locale_t>(0)) {
    freelocale(utf8_);
  }
}

std::string WorksheetNames::Take(const std::string &name, const std::string &fallback) {
  const std::vector<std::string> chars = Characters(name.empty() ? fallback : name);
  std::string candidate = Valid(chars, kMaxWorksheetName);
  for (unsigned n = 2; taken_.count(Folded(Characters(candidate), utf8_)) != 0; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    candidate = Valid(chars, kMaxWorksheetName - suffix.size()) + suffix;
  }
  taken_.insert(Folded(Characters(candidate), utf8_));
  return candidate;
}

}  // namespace qpwhost
