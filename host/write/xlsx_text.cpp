/*
 * Walks UTF-8 text one character at a time to prepare it for a workbook. CellTextForWorkbook
 * escapes and counts characters against the cell limit, grouping bytes without validating them;
 * PropertyText validates each sequence through ValidSequence, replaces bad bytes and drops
 * controls. The two share no state, and neither calls the other.
 */
#include "host/write/xlsx_text.h"

#include <cstdint>

#include "host/show/escape.h"

namespace qpwhost {

namespace {

constexpr std::string_view kEscapedUnderscore = "_x005F";

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the text at `at` is an escape the format reads: "_x" four hex
// digits "_".
bool StartsEscape(std::string_view text, size_t at) {
  // The length test comes first, so the fixed offsets up to 6 stay inside the text.
  if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') {
    return false;
  }
  for (size_t i = at + 2; i < at + 6; ++i) {
    if (!IsHex(text[i])) {
      return false;
    }
  }
  return true;
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
size_t ValidSequence(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return 1;
  }
  size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
  if (n == 0 || text.size() - at < n) {
    return 0;
  }
  // A second byte exists here, as n is at least 2 and the length was checked.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  for (size_t i = 1; i < n; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
      return 0;
    }
  }
  return n;
}

}  // namespace

WorkbookText CellTextForWorkbook(std::string_view utf8) {
  WorkbookText out;
  size_t handed = 0;  // characters handed on
  size_t kept = 0;    // characters of the text
  for (size_t i = 0; i < utf8.size();) {
    const bool escape = StartsEscape(utf8, i);
    size_t n = 1;
    while (i + n < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + n]))) {
      ++n;
    }
    // An escape costs seven characters: the six of "_x005F" and the text's own underscore, which
    // closes it. "_x0041_" goes out as "_x005F_x0041_".
    const size_t cost = escape ? kEscapedUnderscore.size() + 1 : 1;
    // Tested before anything is appended, so an escape goes in whole or not at all: with 32761
    // characters handed on, its seven would make 32768, and the text ends there.
    if (handed + cost > kMaxWorkbookText) {
      out.cut = true;
      out.kept = kept;
      return out;
    }
    if (escape) {
      out.text += kEscapedUnderscore;
    }
    out.text.append(utf8.substr(i, n));
    handed += cost;
    ++kept;
    i += n;
  }
  out.kept = kept;
  return out;
}

std::string PropertyText(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = ValidSequence(bytes, i);
    if (n == 0) {
      AppendUtf8(0xFFFD, &out);
      // Only one byte is passed over, so the next one is tried as a new start.
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const auto second = n > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F, hence the test of the second byte.
    const bool control = lead < 0x20 || lead == 0x7F || (lead == 0xC2 && second <= 0x9F);
    if (!control) {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace qpwhost
