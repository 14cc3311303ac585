// Texts as Python keeps a str: its characters in units of 1, 2 or 4 bytes,
// the width its largest character needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qpwpy {

// The bytes of a character of a str whose largest is `maxChar`, as Python
// keeps it (PyUnicode_New's choice: Latin-1, UCS-2 or UCS-4).
inline size_t TextUnitBytes(char32_t maxChar) {
  return maxChar < 0x100 ? 1 : maxChar < 0x10000 ? 2 : 4;
}

// Appends the characters of `text` to *out and raises *maxChar to the
// largest; false, leaving *out as it was, when `text` is not well-formed
// UTF-8 (as Python's strict decoder takes it: no surrogates, no overlong
// forms, nothing above U+10FFFF).
bool AppendCharacters(std::string_view text, std::u32string *out, char32_t *maxChar);

}  // namespace qpwpy
