/*
 * Decodes UTF-8 into 32-bit characters in one pass, checking each sequence before its bits are
 * joined. The output is grown to its upper bound first, written through a pointer and trimmed at
 * the end. The largest character is kept in a local and stored only on success.
 */
#include "python/src/text_units.h"

#include <algorithm>

namespace qpwpy {

namespace {

bool Within(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

bool AppendCharacters(std::string_view text, std::u32string *out, char32_t *maxChar) {
  const size_t start = out->size();
  out->resize(start + text.size());  // never more characters than bytes
  char32_t *at = out->data() + start;
  char32_t largest = *maxChar;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      *at++ = lead;
      largest = std::max<char32_t>(largest, lead);
      ++i;
      continue;
    }
    // The sequence's length and the range of its second byte (Unicode's
    // table of well-formed UTF-8 byte sequences).
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The narrowed second byte shuts out overlong forms after E0 and surrogates after ED; below,
      // F0 and F4 bar overlong forms and values above U+10FFFF.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
      c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
      c = lead & 0x07u;
    }
    // The length is tested before any further byte is read, so a sequence cut off by the text's
    // end fails here.
    bool formed = length != 0 && length <= size - i && Within(bytes[i + 1], low, high);
    for (size_t k = 2; formed && k < length; ++k) {
      formed = Within(bytes[i + k], 0x80, 0xBF);
    }
    if (!formed) {
      out->resize(start);
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      c = (c << 6) | (bytes[i + k] & 0x3Fu);
    }
    *at++ = c;
    largest = std::max(largest, c);
    i += length;
  }
  out->resize(static_cast<size_t>(at - out->data()));
  *maxChar = largest;
  return true;
}

}  // namespace qpwpy
