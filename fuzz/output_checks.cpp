/*
 * Checks finished writer output and stops the run at the first fault: the Expect functions report
 * through Broken, which ends in Fail. ExpectJsonValue drives a Json reader whose index i only
 * moves forward. A method that succeeds leaves i just past what it accepted, and a false result
 * passes straight up without rewinding. Utf8Length serves both ExpectUtf8 and the reader's
 * strings, so JSON text is held to the same encoding rules.
 */
#include "fuzz/output_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/host_checks.h"

namespace qpwfuzz {
namespace {

// JSON nests no deeper than this in what the host writes.
constexpr int kMaxDepth = 64;

[[noreturn]] void Broken(const char *what, const char *why) {
  std::fprintf(stderr, "qpwfuzz: %s: %s\n", what, why);
  Fail("a writer's output is malformed");
}

// Length of the UTF-8 sequence at text[i], or 0 when it is malformed.
size_t Utf8Length(const std::string &text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t n = 0;
  uint32_t min = 0;
  if (b < 0x80) {
    // NUL counts as malformed, so callers need no test of their own for it.
    return b == 0 ? 0 : 1;
  } else if ((b & 0xE0) == 0xC0) {
    n = 2;
    min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop below, which reads the n - 1 bytes after the first without checking
  // bounds.
  if (i + n > text.size()) {
    return 0;
  }
  // Keeps the payload bits of the lead byte: 5, 4 or 3 for n = 2, 3 or 4. For E2 82 AC the code
  // grows from 0x2 to 0x82 to 0x20AC.
  uint32_t code = b & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (c & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // A code below min was spelled with more bytes than it needs: C0 AF decodes to 0x2F, under 0x80,
  // and is refused.
  return code < min || code > 0x10FFFF || surrogate ? 0 : n;
}

// A strict recursive-descent JSON reader that only checks the grammar.
struct Json {
  const std::string &t;
  size_t i = 0;

  void Space() {
    // strchr also matches the terminating NUL of its list, so without the last test a NUL byte
    // would pass as white space.
    while (i < t.size() && std::strchr(" \t\r\n", t[i]) != nullptr && t[i] != 0) {
      ++i;
    }
  }
  bool Literal(const char *word) {
    const size_t n = std::strlen(word);
    if (t.compare(i, n, word) != 0) {
      return false;
    }
    i += n;
    return true;
  }
  bool Digits() {
    const size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      ++i;
    }
    return i > start;
  }
  bool Number() {
    if (i < t.size() && t[i] == '-') {
      ++i;
    }
    // A leading zero ends the integer part. In "01" the 1 stays unread, and the caller then
    // rejects it as trailing text.
    if (i < t.size() && t[i] == '0') {
      ++i;
    } else if (!Digits()) {
      return false;
    }
    if (i < t.size() && t[i] == '.') {
      ++i;
      if (!Digits()) {
        return false;
      }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      ++i;
      if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
      }
      return Digits();
    }
    return true;
  }
  bool String() {
    if (i >= t.size() || t[i] != '"') {
      return false;
    }
    ++i;
    while (i < t.size() && t[i] != '"') {
      const auto c = static_cast<unsigned char>(t[i]);
      if (c < 0x20) {
        return false;
      }
      if (c == '\\') {
        ++i;
        if (i >= t.size()) {
          return false;
        }
        if (t[i] == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (++i >= t.size() || std::strchr("0123456789abcdefABCDEF", t[i]) == nullptr) {
              return false;
            }
          }
        } else if (std::strchr("\"\\/bfnrt", t[i]) == nullptr || t[i] == 0) {
          return false;
        }
        // Both branches leave i on the last character of the escape, the fourth hex digit or the
        // single letter, so one step passes it.
        ++i;
        continue;
      }
      const size_t n = Utf8Length(t, i);
      if (n == 0) {
        return false;
      }
      i += n;
    }
    if (i >= t.size()) {
      return false;
    }
    ++i;
    return true;
  }
  template <typename Item>
  bool List(char close, Item item) {
    // The caller has already seen the opening bracket at i, so it is skipped unchecked.
    ++i;
    Space();
    if (i < t.size() && t[i] == close) {
      ++i;
      return true;
    }
    for (;;) {
      if (!item()) {
        return false;
      }
      Space();
      if (i < t.size() && t[i] == ',') {
        ++i;
        // After a comma another item is required, so "[1,]" fails when Value meets the bracket.
        Space();
        continue;
      }
      if (i < t.size() && t[i] == close) {
        ++i;
        return true;
      }
      return false;
    }
  }
  bool Value(int depth) {
    // The outermost value has depth 0, so a value inside 64 containers passes and one inside 65
    // fails. This also bounds the recursion.
    if (depth > kMaxDepth || i >= t.size()) {
      return false;
    }
    switch (t[i]) {
      case '{':
        return List('}', [this, depth] {
          if (!String()) {
            return false;
          }
          Space();
          if (i >= t.size() || t[i] != ':') {
            return false;
          }
          ++i;
          Space();
          return Value(depth + 1);
        });
      case '[':
        return List(']', [this, depth] { return Value(depth + 1); });
      case '"':
        return String();
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        return Number();
    }
  }
};

}  // namespace

void ExpectUtf8(const std::string &text, const char *what) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(text, i);
    if (n == 0) {
      std::fprintf(stderr, "qpwfuzz: at byte %zu of %zu:", i, text.size());
      // Shows up to eight bytes before the fault and eight from it on. The test for i < 8 keeps
      // the unsigned subtraction from wrapping: i = 3 starts at byte 0.
      for (size_t k = i < 8 ? 0 : i - 8; k < text.size() && k < i + 8; ++k) {
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(text[k]));
      }
      std::fprintf(stderr, "\n");
      Broken(what, "not UTF-8, or a NUL byte");
    }
    i += n;
  }
}

void ExpectJsonValue(const std::string &text, const char *what) {
  Json json{text};
  json.Space();
  if (!json.Value(0)) {
    Broken(what, "not a JSON value");
  }
  json.Space();
  // For "{} {}" the index stops at 3 of 5, on the second value.
  if (json.i != text.size()) {
    Broken(what, "more than one JSON value");
  }
}

void ExpectEscaped(const std::string &text, const char *raw, const char *what) {
  if (text.find(raw) != std::string::npos) {
    Broken(what, "a text from the notebook stands unescaped");
  }
}

}  // namespace qpwfuzz
