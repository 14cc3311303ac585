// Text conversions for output: the escaping of UTF-8 text for CSV, JSON and
// HTML (notebook bytes become UTF-8 through their code page, code_page.h).
#pragma once

#include <string>
#include <string_view>

namespace qpwhost {

// One CSV field (RFC 4180): quoted when it holds a comma, a quote, CR or LF,
// with inner quotes doubled; as it stands otherwise.
std::string CsvField(std::string_view utf8);
// The field written at p, which has room for 2 * utf8.size() + 2 bytes; the
// end of what was written.
char *WriteCsvField(std::string_view utf8, char *p);

// A JSON string literal with its quotes: quote, backslash and every control
// character (U+0000-U+001F, U+007F-U+009F) escaped.
std::string JsonText(std::string_view utf8);
// The literal written at p, which has room for kJsonTextRoom * utf8.size() + 2
// bytes (a control character takes six, \u0001); the end of what was written.
constexpr size_t kJsonTextRoom = 6;
char *WriteJsonText(std::string_view utf8, char *p);

// A double as a JSON value: the shortest text that reads back as the same
// double (std::to_chars: "10", "0.1", "1e+20"); "nan", "inf" and "-inf" as
// JSON strings.
std::string JsonDouble(double v);

// Text for HTML element content: &, < and > escaped; control characters that
// HTML does not allow become U+FFFD.
std::string HtmlText(std::string_view utf8);

// Text for a double-quoted HTML attribute value: as HtmlText, and " escaped.
std::string HtmlAttribute(std::string_view utf8);

// Text for a plain-text table: every control character becomes a space.
std::string PlainText(std::string_view utf8);

// The UTF-8 bytes of a code point, appended.
void AppendUtf8(char32_t cp, std::string *out);

// The number of characters (code points) of a UTF-8 text.
size_t CharacterCount(std::string_view utf8);

}  // namespace qpwhost
