/*
 * Puts the same inputs through the CSV, JSON, HTML text, HTML attribute and plain text escapers,
 * so one table row shows how the five differ. Malformed UTF-8 then goes to the HTML and JSON ones.
 */
#include "host/show/escape.h"

#include <gtest/gtest.h>

namespace qpwhost {
namespace {

TEST(Escape, CharacterCount) {
  // Six bytes, three characters: two bytes for the first, three for the second, one for x.
  EXPECT_EQ(CharacterCount("\xC3\xA9\xE2\x82\xACx"), 3u);
}

TEST(Escape, EveryForm) {
  struct Case {
    std::string in;  // UTF-8
    // In these rows CSV quotes only fields with a comma, a quote or a line break, and doubles
    // inner quotes. The two HTML columns part only at the double quote.
    const char *csv, *json, *html, *attribute, *plain;
  } const kCases[] = {
      {"plain", "plain", "\"plain\"", "plain", "plain", "plain"},
      {"a<b&c>", "a<b&c>", "\"a<b&c>\"", "a&lt;b&amp;c&gt;", "a&lt;b&amp;c&gt;", "a<b&c>"},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\"", "say \"hi\"", "say &quot;hi&quot;",
       "say \"hi\""},
      {"1,5", "\"1,5\"", "\"1,5\"", "1,5", "1,5", "1,5"},
      {"a\nb\r\tc", "\"a\nb\r\tc\"", "\"a\\nb\\r\\tc\"", "a\nb\r\tc", "a\nb\r\tc", "a b  c"},
      {"back\\slash", "back\\slash", "\"back\\\\slash\"", "back\\slash", "back\\slash",
       "back\\slash"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "\"caf\xC3\xA9\"", "caf\xC3\xA9", "caf\xC3\xA9",
       "caf\xC3\xA9"},
      // C0 and C1 controls: escaped in JSON, replaced in HTML, spaces in plain text.
      {"x\x01y\xC2\x85z\x7F", "x\x01y\xC2\x85z\x7F", "\"x\\u0001y\\u0085z\\u007f\"",
       "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD", "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD",
       "x y z "},
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(CsvField(c.in), c.csv) << c.in;
    EXPECT_EQ(JsonText(c.in), c.json) << c.in;
    EXPECT_EQ(HtmlText(c.in), c.html) << c.in;
    EXPECT_EQ(HtmlAttribute(c.in), c.attribute) << c.in;
    EXPECT_EQ(PlainText(c.in), c.plain) << c.in;
  }
}

TEST(Escape, MalformedUtf8BecomesReplacementCharacters) {
  // A file name from the command line may be any bytes.
  EXPECT_EQ(HtmlText("a\xFF"
                     "b\xC3"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // E0 may not be followed by 80, so the sequence is overlong and each of its three bytes gives
  // its own U+FFFD.
  EXPECT_EQ(JsonText("\xE0\x80\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace qpwhost
