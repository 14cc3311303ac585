/*
 * Turns UTF-8 text into CSV, JSON, HTML and plain-text output. The JSON, HTML and plain-text paths
 * decode with NextCodePoint and encode again with WriteUtf8, so malformed input leaves them as
 * U+FFFD; the CSV path copies bytes unchanged. The Write functions check no bounds and return the
 * end of their output, and their string versions allocate the worst case first and then cut the
 * string to the length written.
 */
#include "host/show/escape.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "host/show/decimal_digits.h"

namespace qpwhost {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char *WriteUtf8(char32_t cp, char *p) {
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

// The code point at s[i], advancing i; a malformed sequence gives U+FFFD and
// moves on by one byte.
char32_t NextCodePoint(std::string_view s, size_t &i) {
  auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t len = b < 0x80             ? 1
               : (b & 0xE0) == 0xC0 ? 2
               : (b & 0xF0) == 0xE0 ? 3
               : (b & 0xF8) == 0xF0 ? 4
                                    : 0;
  // The length is checked before a continuation byte is read, so a sequence cut off by the end of
  // the text never reads past it.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  // The shift leaves just the payload bits of the lead byte: for three bytes 0x7F >> 3 is 0x0F,
  // and 0xE2 gives 2.
  char32_t cp = len == 1 ? b : static_cast<char32_t>(b & (0x7F >> len));
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static const char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
  // two-byte minimum of 0x80, so it gives U+FFFD, and the 80 left over gives a second one.
  if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Characters an HTML document may not contain: controls other than the
// whitespace ones, and the noncharacters.
bool IsHtmlForbidden(char32_t cp) {
  if (cp == '\t' || cp == '\n' || cp == '\f' || cp == '\r') {
    return false;
  }
  // The mask ignores the lowest bit and the plane, so it finds the last two code points of each
  // plane, such as U+FFFE and U+1FFFF.
  return IsControl(cp) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

std::string EscapeHtml(std::string_view utf8, bool attribute) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        AppendUtf8(IsHtmlForbidden(cp) ? kReplacement : cp, &out);
    }
  }
  return out;
}

}  // namespace

void AppendUtf8(char32_t cp, std::string *out) {
  char bytes[4];
  out->append(bytes, WriteUtf8(cp, bytes));
}

// Copies the text as it stands until a character needs quoting, then goes back to the start and
// writes the whole field again in quotes. The three bytes a"b become the six bytes "a""b"; text
// made only of quotes fills the full 2 * size + 2. Empty text writes nothing.
char *WriteCsvField(std::string_view utf8, char *p) {
  char *start = p;
  for (char c : utf8) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      p = start;
      *p++ = '"';
      for (char q : utf8) {
        *p++ = q;
        if (q == '"') {
          *p++ = '"';
        }
      }
      *p++ = '"';
      return p;
    }
    *p++ = c;
  }
  return p;
}

std::string CsvField(std::string_view utf8) {
  std::string out(2 * utf8.size() + 2, '\0');
  out.resize(static_cast<size_t>(WriteCsvField(utf8, out.data()) - out.data()));
  return out;
}

char *WriteJsonText(std::string_view utf8, char *p) {
  static const char kHex[] = "0123456789abcdef";
  *p++ = '"';
  for (size_t i = 0; i < utf8.size();) {
    // Printable ASCII but the quote and the backslash stands as it is.
    const char b = utf8[i];
    // Bytes from 0x80 up fail this test whether char is signed or not, so multi-byte sequences
    // reach the decoder.
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      *p++ = b;
      ++i;
      continue;
    }
    // No input byte yields more than six output bytes: U+0001 becomes a six-byte escape, and a
    // malformed byte becomes the three bytes of U+FFFD.
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp == '"' || cp == '\\') {
      *p++ = '\\';
      *p++ = static_cast<char>(cp);
    } else if (cp == '\n' || cp == '\r' || cp == '\t') {
      *p++ = '\\';
      *p++ = cp == '\n' ? 'n' : cp == '\r' ? 'r' : 't';
    } else if (IsControl(cp)) {
      *p++ = '\\';
      *p++ = 'u';
      *p++ = '0';
      *p++ = '0';
      *p++ = kHex[(cp >> 4) & 0xF];
      *p++ = kHex[cp & 0xF];
    } else {
      p = WriteUtf8(cp, p);
    }
  }
  *p++ = '"';
  return p;
}

std::string JsonText(std::string_view utf8) {
  std::string out(kJsonTextRoom * utf8.size() + 2, '\0');
  out.resize(static_cast<size_t>(WriteJsonText(utf8, out.data()) - out.data()));
  return out;
}

std::string HtmlText(std::string_view utf8) {
  return EscapeHtml(utf8, false);
}

std::string HtmlAttribute(std::string_view utf8) {
  return EscapeHtml(utf8, true);
}

std::string PlainText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    // One character goes out for each one read, so CharacterCount is the same before and after.
    AppendUtf8(IsControl(cp) ? ' ' : cp, &out);
  }
  return out;
}

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++count) {
    NextCodePoint(utf8, i);
  }
  return count;
}

std::string JsonDouble(double v) {
  if (std::isnan(v)) {
    return "\"nan\"";
  }
  if (std::isinf(v)) {
    return v < 0 ? "\"-inf\"" : "\"inf\"";
  }
  return ShortestText(v);
}

}  // namespace qpwhost
