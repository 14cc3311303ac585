/*
 * Copies text to a string while escaping whatever could drive a terminal. One loop, Append, does
 * the work: each pass takes either a single byte or a whole UTF-8 sequence, checks it and writes
 * it as it is or as an escape. Both public functions are thin calls to it: one treats its input as
 * complete and escapes line breaks, the other keeps them and can be fed piece by piece, going by
 * the count of bytes taken.
 */
#include "host/show/shown_name.h"

#include <cstdio>

namespace qpwhost {

namespace {

void AppendOctal(unsigned char byte, std::string *out) {
  // Always three digits, so a digit that follows stays apart: 0x1B then '1' gives \0331.
  char text[8];
  std::snprintf(text, sizeof text, "\\%03o", byte);
  *out += text;
}

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte
// that starts none.
size_t SequenceLength(unsigned char lead) {
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

bool Continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

char32_t Decode(std::string_view s, size_t n) {
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (n == 2) {
    return static_cast<char32_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
  }
  if (n == 3) {
    return static_cast<char32_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
  }
  return static_cast<char32_t>(((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) |
                               ((b(2) & 0x3F) << 6) | (b(3) & 0x3F));
}

// Two-byte forms need no test, since SequenceLength already refuses the leads 0xC0 and 0xC1. E0 80
// 80 decodes to 0 and fails here; F4 90 80 80 gives 0x110000, past the last code point.
bool Overlong(char32_t cp, size_t n) {
  return (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
         (cp >= 0xD800 && cp <= 0xDFFF);
}

bool Acting(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

size_t Append(std::string_view bytes, bool keepLines, bool last, std::string *out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 || byte == 0x7F) {
      const char *named = byte == '\a'   ? "\\a"
                          : byte == '\b' ? "\\b"
                          : byte == '\t' ? "\\t"
                          : byte == '\n' ? "\\n"
                          : byte == '\v' ? "\\v"
                          : byte == '\f' ? "\\f"
                          : byte == '\r' ? "\\r"
                                         : nullptr;
      if (keepLines && (byte == '\t' || byte == '\n' || byte == '\r')) {
        out->push_back(static_cast<char>(byte));
      } else if (named != nullptr) {
        *out += named;
      } else {
        AppendOctal(byte, out);
      }
      ++i;
      continue;
    }
    const size_t n = SequenceLength(byte);
    if (n == 1) {
      out->push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    // E2 82 at the end of a piece may be the start of a three-byte character, so it waits; E2 41
    // can never become one and is escaped at once.
    if (n != 0 && i + n > bytes.size() && !last) {
      bool prefix = true;
      for (size_t k = i + 1; k < bytes.size(); ++k) {
        prefix = prefix && Continuation(static_cast<unsigned char>(bytes[k]));
      }
      if (prefix) {
        return i;  // the rest of the sequence comes with the next piece
      }
    }
    bool whole = n != 0 && i + n <= bytes.size();
    for (size_t k = 1; whole && k < n; ++k) {
      whole = Continuation(static_cast<unsigned char>(bytes[i + k]));
    }
    const char32_t cp = whole ? Decode(bytes.substr(i), n) : 0;
    if (!whole || Overlong(cp, n)) {
      AppendOctal(byte, out);
      // Just the lead byte is used up, so the next byte is judged afresh: E2 41 gives \342 and
      // then A.
      ++i;
      continue;
    }
    if (Acting(cp)) {
      char text[12];
      std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(cp));
      *out += text;
    } else {
      out->append(bytes.substr(i, n));
    }
    i += n;
  }
  return i;
}

}  // namespace

std::string ShownName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  Append(bytes, false, true, &out);
  return out;
}

size_t AppendTerminalText(std::string_view bytes, bool last, std::string *out) {
  return Append(bytes, true, last, out);
}

}  // namespace qpwhost
