// The workbook's number format codes of the display fields, its day numbers,
// and worksheet names made valid.
#include "host/write/xlsx_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "host/write/xlsx_names.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

// The comma flag adds thousands separators and puts negatives in parentheses for general, fixed
// and currency cells. Percent takes the separators without the parentheses, and scientific ignores
// the flag. Currency uses parentheses even without it, as in "$0.0;($0.0)".
TEST(XlsxFormats, CodesOfTheDisplayFields) {
  struct Case {
    uint16_t displayType;
    uint32_t flags;
    // A count of decimal places for the number types. For dates and times it is not: 1616 with
    // flags 0x212200 gives dd-mmm-yy.
    uint16_t precision;
    const char *code;
    bool date;
    // False when the code is merely the nearest match. The unknown type 99 falls back to General
    // and still counts as exact.
    bool exact;
  } const kCases[] = {
      {QPW_DISPLAY_GENERAL, 0, 0, "General", false, true},
      {QPW_DISPLAY_GENERAL, QPW_FLAG_COMMA, 3, "#,##0.000;(#,##0.000)", false, true},
      {QPW_DISPLAY_GENERAL, 0, 2, "0.00", false, true},
      {QPW_DISPLAY_FIXED, 0, 0, "0", false, true},
      {QPW_DISPLAY_FIXED, 0, 2, "0.00", false, true},
      {QPW_DISPLAY_FIXED, 0, 40, "0.000000000000000", false, true},  // cut to 15 places
      {QPW_DISPLAY_FIXED, QPW_FLAG_COMMA, 0, "#,##0;(#,##0)", false, true},
      {QPW_DISPLAY_FIXED, QPW_FLAG_COMMA, 2, "#,##0.00;(#,##0.00)", false, true},
      {QPW_DISPLAY_SCIENTIFIC, 0, 2, "0.00E+00", false, true},
      {QPW_DISPLAY_SCIENTIFIC, QPW_FLAG_COMMA, 0, "0E+00", false, true},
      {QPW_DISPLAY_CURRENCY, QPW_FLAG_COMMA, 2, "$#,##0.00;($#,##0.00)", false, true},
      {QPW_DISPLAY_CURRENCY, QPW_FLAG_COMMA, 0, "$#,##0;($#,##0)", false, true},
      {QPW_DISPLAY_CURRENCY, 0, 1, "$0.0;($0.0)", false, true},
      {QPW_DISPLAY_PERCENT, 0, 1, "0.0%", false, true},
      {QPW_DISPLAY_PERCENT, QPW_FLAG_COMMA, 0, "#,##0%", false, true},
      {99, QPW_FLAG_COMMA, 2, "General", false, true},
      // The date and time formats of the style table.
      {QPW_DISPLAY_DATE, 0x212200, 1616, "dd-mmm-yy", true, true},
      {QPW_DISPLAY_DATE, 0x202200, 80, "dd-mmm", true, true},
      {QPW_DISPLAY_DATE, 0x12200, 1032, "mmm-yy", true, true},
      {QPW_DISPLAY_DATE, 0x214100, 1672, "mm/dd/yy", true, true},
      {QPW_DISPLAY_DATE, 0x204100, 136, "mm/dd", true, true},
      {QPW_DISPLAY_TIME, 0xC0000, 4096, "hh:mm:ss AM/PM", true, true},
      {QPW_DISPLAY_TIME, 0xA0000, 4096, "hh:mm AM/PM", true, true},
      {QPW_DISPLAY_TIME, 0x40000, 4096, "hh:mm:ss", true, true},
      {QPW_DISPLAY_TIME, 0x20000, 4096, "hh:mm", true, true},
      // Custom formats: TDD-Mon-YY HH:MM, TWDAY DD/MM/YYYY, THH:MM:SS.00,
      // TMMMM DD YYYY, TDD.MM.YYYY, TYY-MM-DD WE.
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x232800, 18000, "dd-mmm-yy hh:mm", true, true},
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0xA0C900, 2201, "ddd dd/mm/yyyy", true, true},
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x40400, 4096, "hh:mm:ss.00", true, true},
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x209800, 1672, "mmmm dd yyyy", true, true},
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x20C500, 1616, "dd.mm.yyyy", true, true},
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x614900, 724, "yy/mm/dd dddd", true, true},
      // Minutes without an hour: the nearest shows the hour too.
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0x20000, 0, "hh:mm", true, false},
      // No part named: as the general form.
      {QPW_DISPLAY_CUSTOM_DATE_TIME, 0, 0, "General", false, true},
  };
  // One call yields all three results, so a failing row names its inputs with the code and its
  // expected code with the two flags.
  for (const Case &c : kCases) {
    const ExcelFormat f = ExcelNumberFormat(c.displayType, c.flags, c.precision);
    EXPECT_EQ(f.code, c.code) << c.displayType << " " << c.flags << " " << c.precision;
    EXPECT_EQ(f.date, c.date) << c.code;
    EXPECT_EQ(f.exact, c.exact) << c.code;
  }
}

// The result is the value plus the origin's distance from day 2415019. Origin 2415021 turns 10
// into 12, and origin 2415018 turns 0.5 into -0.5, which is returned as a negative number and not
// cut to zero.
TEST(XlsxFormats, SerialsMoveByTheOriginsDifference) {
  EXPECT_EQ(WorkbookSerial(45285.75, QPW_DATE_ORIGIN_JULIAN_DAY), 45285.75);
  EXPECT_EQ(WorkbookSerial(60, 2415019), 60);
  EXPECT_EQ(WorkbookSerial(10, 2415021), 12);
  EXPECT_EQ(WorkbookSerial(0.5, 2415018), -0.5);
}

TEST(XlsxNames, SectionNamesMadeValidAndUnique) {
  const std::string long40(40, 'x');
  // 31 characters but 33 bytes, so it shows that the length limit does not count bytes.
  const std::string e30 = std::string(29, 'e') + "\xc3\xa9\xc3\xa9";  // 31 characters
  struct Case {
    std::string name;
    const char *fallback;
    // The expected name has at most 31 units. Forbidden characters each become an underscore, and
    // apostrophes do so at the ends but not inside "it's". A suffix counts towards the limit: the
    // second long name keeps 27 letters to make room for the four of " (2)".
    std::string sheet;
  } const kCases[] = {
      {"Data", "Sheet 1", "Data"},
      {"", "Sheet 2", "Sheet 2"},
      {"DATA", "Sheet 3", "DATA (2)"},
      {"data", "Sheet 4", "data (3)"},
      {"Q1/Q2 [draft]*?:\\", "Sheet 5", "Q1_Q2 _draft_____"},
      {"'quoted'", "Sheet 6", "_quoted_"},
      {"it's", "Sheet 7", "it's"},
      {"tab\there", "Sheet 8", "tab_here"},
      {long40, "Sheet 9", std::string(31, 'x')},
      {long40, "Sheet 10", std::string(27, 'x') + " (2)"},
      {e30 + "more", "Sheet 11", e30},
      {"Sheet 2", "Sheet 12", "Sheet 2 (2)"},
      {"\xf0\x9f\x93\x88" + std::string(30, 'c'), "Sheet 13",
       "\xf0\x9f\x93\x88" + std::string(29, 'c')},  // a character of two units
  };
  // One object serves all the rows, so their order matters. It remembers names regardless of case,
  // which makes "DATA" and "data" the second and third after "Data". Fallbacks are remembered too:
  // the empty name takes "Sheet 2", and a later section really called that becomes "Sheet 2 (2)".
  WorksheetNames names;
  for (const Case &c : kCases) {
    EXPECT_EQ(names.Take(c.name, c.fallback), c.sheet) << c.name;
  }
}

}  // namespace
}  // namespace qpwhost
