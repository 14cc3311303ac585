/*
 * Checks how cell values become text. FormatValue is held to a table of display fields,
 * GeneralText to printf, and ShownText to FormatValue, since ShownText takes a whole
 * DataCellFields and must agree with the function that takes the loose fields. DecodeDataCell is
 * followed from a raw record to the shown text, and the date helpers are tried on their own. The
 * random inputs have fixed seeds, so a failing value comes back on the next run.
 */
#include "host/show/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/show/date_format.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

constexpr uint32_t kOrigin = QPW_DATE_ORIGIN_JULIAN_DAY;
// A serial counts days from the origin, so this is Christmas only together with kOrigin.
constexpr double kChristmas2023 = 45285;  // a Monday

struct Case {
  double value;
  uint16_t displayType;
  uint32_t flags;
  // In the number rows this is the count of decimal places, and 0.5 with 40 of them shows that
  // fifteen is the most written. The date rows carry larger codes in the same field.
  uint16_t precision;
  const char *shown;
};

// Rounding works on the fifteen-digit decimal, not the exact binary value: 19.95 is stored
// slightly below 19.95, so rounding the stored value to one place would give 19.9, where 20.0 is
// expected. A negative that rounds to zero loses its sign, as -0.001 does at two places. Percent
// scales by 100 first, so -6.46e307 leaves the range of a double and shows as -Inf%. Currency puts
// negatives in parentheses even without the comma flag.
const Case kCases[] = {
    // General: shortest sensible form.
    {3.5, 0, 0, 0, "3.5"},
    {0.1 + 0.2, 0, 0, 0, "0.3"},
    {-2.0, 0, 0, 0, "-2"},
    {123456789012.0, 0, 0, 0, "123456789012"},
    {1e20, 0, 0, 0, "1E+20"},
    {-1.5e-7, 0, 0, 0, "-1.5E-07"},
    {-0.0, 0, 0, 0, "0"},
    // Fixed.
    {1234.567, 4, 0, 2, "1234.57"},
    {1234.567, 4, 0, 0, "1235"},
    {-1234.567, 4, 0, 3, "-1234.567"},
    {-0.001, 4, 0, 2, "0.00"},
    {0.5, 4, 0, 40, "0.500000000000000"},
    // Rounded in the 15 digits a double holds, half away from zero.
    {19.95, 4, 0, 1, "20.0"},
    {0.6, 4, 0, 0, "1"},
    {-2.5, 4, 0, 0, "-3"},
    {9.995, 1, QPW_FLAG_COMMA, 2, "$10.00"},
    {1e17, 4, QPW_FLAG_COMMA, 0, "100,000,000,000,000,000"},
    // Comma: negatives in parentheses.
    {1234567.891, 4, QPW_FLAG_COMMA, 2, "1,234,567.89"},
    {-1234.5, 4, QPW_FLAG_COMMA, 2, "(1,234.50)"},
    {999, 4, QPW_FLAG_COMMA, 0, "999"},
    // Currency.
    {1234.5, 1, QPW_FLAG_COMMA, 2, "$1,234.50"},
    {-1234.5, 1, QPW_FLAG_COMMA, 2, "($1,234.50)"},
    {0, 1, QPW_FLAG_COMMA, 0, "$0"},
    {-1234.5, 1, 0, 1, "($1234.5)"},
    // Percent.
    {0.125, 2, 0, 1, "12.5%"},
    {-0.5, 2, 0, 0, "-50%"},
    {123.4, 2, QPW_FLAG_COMMA, 0, "12,340%"},
    {-6.46e307, 2, 0, 2, "-Inf%"},  // overflows when scaled
    // Scientific.
    {12345, 3, 0, 2, "1.23E+04"},
    {-0.00012, 3, 0, 1, "-1.2E-04"},
    {0, 3, 0, 0, "0E+00"},
    {1.005, 3, 0, 2, "1.01E+00"},
    {99999.5, 3, 0, 0, "1E+05"},
    {6.02e23, 3, 0, 3, "6.020E+23"},
    {1e-300, 3, 0, 1, "1.0E-300"},
    // Custom numeric formats without a marker keep their places and commas.
    {3.14159, 0, 0, 2, "3.14"},
    {-1234.6, 0, QPW_FLAG_COMMA, 0, "(1,235)"},
    // Values that are no number.
    {std::numeric_limits<double>::quiet_NaN(), 4, 0, 2, "NaN"},
    {std::numeric_limits<double>::infinity(), 1, 8, 2, "Inf"},
    {-std::numeric_limits<double>::infinity(), 6, 0x212200, 1616, "-Inf"},
    // The built-in date formats; serial 0 is the origin itself.
    {0, 6, 0x212200, 1616, "30-Dec-99"},
    {0, 6, 0x214100, 1672, "12/30/99"},
    {36526, 6, 0x212200, 1616, "01-Jan-00"},
    {kChristmas2023, 6, 0x202200, 80, "25-Dec"},
    {kChristmas2023, 6, 0x12200, 1032, "Dec-23"},
    {kChristmas2023 + 0.99, 6, 0x214100, 1672, "12/25/23"},
    {kChristmas2023, 6, 0x204100, 136, "12/25"},
    // Days counted exactly from the origin, 1900 not a leap year.
    {60, 6, 0x214100, 1672, "02/28/00"},
    {61, 6, 0x214100, 1672, "03/01/00"},
    {-1, 6, 0x212200, 1616, "29-Dec-99"},
    // Custom dates in the order of their order codes.
    {kChristmas2023, 5, 0x212800, 1616, "25-Dec-23"},
    {kChristmas2023, 5, 0x209800, 8 + 128 + 1536, "December 25 2023"},
    {kChristmas2023, 5, 0x20c100, 512 + 16 + 192, "2023/12/25"},
    {kChristmas2023, 5, 0x20c500, 64 + 16 + 1536, "25.12.2023"},
    {kChristmas2023, 5, 0xa12800, 1 + 128 + 24 + 2048, "Mon 25-Dec-23"},
    {kChristmas2023 + 5, 5, 0x401800, 1 + 16, "Saturday December"},
    {kChristmas2023, 5, 0x214100, 8 + 64 * 2 + 512 * 5, "12/25/23"},
    // The built-in time formats.
    {0.75, 7, 0xc0000, 4096, "06:00:00 PM"},
    {0.75, 7, 0xa0000, 4096, "06:00 PM"},
    {0.75, 7, 0x40000, 4096, "18:00:00"},
    {0.75, 7, 0x20000, 4096, "18:00"},
    {0, 7, 0xc0000, 4096, "12:00:00 AM"},
    {0.5, 7, 0xa0000, 4096, "12:00 PM"},
    {0.9999999, 7, 0x40000, 4096, "00:00:00"},
    {-0.25, 7, 0x20000, 4096, "18:00"},
    // Custom times: fractions of a second, date and time together.
    {0.5 + 1.5 / 86400, 5, 0x40400, 4096, "12:00:01.50"},
    {36526.75, 5, 0x234100, 1672 + 4 * 4096, "01/01/00 18:00"},
    {36526.9999999, 5, 0x234100, 1672 + 4 * 4096, "01/02/00 00:00"},
    // Rounded to the second, then written to the unit shown.
    {0.25 + 0.5 / 1440, 5, 0xa0000, 4096, "06:00 AM"},
    // A date beyond the year 9999, or fields that name no part: general.
    {1e7, 6, 0x212200, 1616, "10000000"},
    {2.5, 5, 0, 0, "2.5"},
};

// The general form is printf's "%.15g" with "E": checked against printf over
// doubles of every magnitude, short decimals, whole numbers and subnormals.
TEST(ValueFormat, GeneralTextIsPrintfWithFifteenDigits) {
  // The longest result, with sign, point, fifteen digits and a three-digit exponent, is 22
  // characters, well within the buffer. Only the exponent letter has to be changed.
  auto printf15 = [](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string text = buf;
    if (size_t e = text.find('e'); e != std::string::npos) {
      text[e] = 'E';
    }
    return text;
  };
  std::mt19937_64 random(20261231);
  // The first four values sit on both sides of the switch to exponent form: 999999999999999 and
  // 1e-4 are written plainly, while 1e15 and 9.99999999999999e-5 take an exponent.
  std::vector<double> values = {1e15,
                                999999999999999.0,
                                1e-4,
                                9.99999999999999e-5,
                                0.1,
                                123456.789,
                                2.5e-7,
                                std::ldexp(1.0, 60),
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                1e21,
                                123000.0,
                                0.30000000000000004};
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // Gives -1000000000 to 1000000000 divided by a power of ten from 0 to 22. The cast comes
    // before the subtraction because an unsigned difference would wrap below zero.
    values.push_back(static_cast<double>(static_cast<int64_t>(bits % 2000000001) - 1000000000) /
                     std::pow(10.0, static_cast<double>(bits % 23)));
  }
  for (double v : values) {
    // These are left out because printf spells them differently: it writes -0 for negative zero,
    // where the table expects 0, and inf and nan in lower case.
    if (std::isfinite(v) && v != 0) {
      ASSERT_EQ(GeneralText(v), printf15(v)) << v;
    }
  }
}

// The shown text takes the general form at once; it is the text the display
// fields give through the whole formatter, in every form.
TEST(ValueFormat, ShownTextIsTheFormattedValue) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    DataCellFields f;
    // The strides 3, 4, 5 and 7 share no factor, so any mix of integer kind, random type, random
    // places and commas turns up within 420 rounds. In between, the fields stay at zero, which is
    // the general form.
    f.kind = i % 3 == 0 ? QPW_CELL_INTEGER : QPW_CELL_FLOAT;
    f.displayType = static_cast<uint16_t>(i % 4 == 0 ? random() % 8 : 0);
    f.precision = static_cast<uint16_t>(i % 5 == 0 ? random() % 4 : 0);
    f.flags = static_cast<uint32_t>(i % 7 == 0 ? QPW_FLAG_COMMA : 0);
    const uint64_t bits = random();
    f.intValue = static_cast<int32_t>(bits);
    // Even rounds give short decimals, up to a million either way over at most 10^8. Odd rounds
    // take 53 random bits, which a double holds exactly, and scale them by 2^-150 to 2^49.
    f.floatValue =
        i % 2 == 0
            ? static_cast<double>(static_cast<int64_t>(bits % 2000001) - 1000000) /
                  std::pow(10.0, static_cast<double>(bits % 9))
            : std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 200) - 150);
    // Both values are filled in each round, so the kind must decide which one counts, as it does
    // inside ShownText.
    const double value = f.kind == QPW_CELL_INTEGER ? f.intValue : f.floatValue;
    ASSERT_EQ(ShownText(f, kOrigin),
              FormatValue(value, f.displayType, f.flags, f.precision, kOrigin))
        << i;
  }
}

TEST(ValueFormat, ShownTextOfDisplayFields) {
  for (const Case &c : kCases) {
    // Flags are printed in hexadecimal to match the table; std::dec then sets the stream back for
    // the precision.
    EXPECT_EQ(FormatValue(c.value, c.displayType, c.flags, c.precision, kOrigin), c.shown)
        << "value " << c.value << " type " << c.displayType << " flags 0x" << std::hex << c.flags
        << std::dec << " precision " << c.precision;
  }
}

// One cell is changed step by step and keeps what was set before. The empty cell therefore gives
// no text although it still holds -7 and a currency format, and the last check gets its dollar
// sign and two places from the earlier lines.
TEST(ValueFormat, CellKinds) {
  DataCellFields cell;
  cell.kind = QPW_CELL_INTEGER;
  cell.intValue = -7;
  EXPECT_EQ(ShownText(cell, kOrigin), "-7");
  cell.displayType = QPW_DISPLAY_CURRENCY;
  cell.flags = QPW_FLAG_COMMA;
  cell.precision = 2;
  EXPECT_EQ(ShownText(cell, kOrigin), "($7.00)");
  cell.kind = QPW_CELL_EMPTY;
  EXPECT_EQ(ShownText(cell, kOrigin), "");
  cell.kind = QPW_CELL_FLOAT;
  cell.floatValue = 2.5;
  EXPECT_EQ(ShownText(cell, kOrigin), "$2.50");
}

TEST(ValueFormat, DecodesTheWireRecord) {
  // Fields are little-endian: 00 22 21 00 reads as 0x212200, and 50 06 as 0x0650, which is 1616.
  // No check below expects the AA and BB bytes in a field.
  uint8_t record[QPW_DATA_CELL_SIZE] = {32,   0,    4,    0,    6, 0, 0xAA, 0xAA, 0x00, 0x22,
                                        0x21, 0x00, 0x50, 0x06, 2, 0, 5,    0,    0xBB, 0xBB};
  double v = 36526.5;
  // memcpy needs no alignment at this offset and writes the double in the machine's own byte
  // order.
  std::memcpy(record + QPW_CELL_VALUE, &v, sizeof v);
  DataCellFields f = DecodeDataCell(record);
  EXPECT_EQ(f.kind, QPW_CELL_FLOAT);
  EXPECT_EQ(f.displayType, QPW_DISPLAY_DATE);
  EXPECT_EQ(f.flags, 0x212200u);
  EXPECT_EQ(f.precision, 1616);
  EXPECT_EQ(f.alignment, QPW_ALIGN_CENTRE);
  EXPECT_EQ(f.attributes, 5);
  EXPECT_EQ(f.floatValue, 36526.5);
  // The half day in 36526.5 does not show, because this format has no time part.
  EXPECT_EQ(ShownText(f, kOrigin), "01-Jan-00");
}

TEST(DateFormat, CivilDatesOfJulianDays) {
  struct {
    int64_t julianDay;
    int64_t year;
    // Weekdays run from Monday as 1, so Saturday 1 January 2000 is 6. Years are astronomical, with
    // a year 0, which makes day 0 fall in -4713.
    unsigned month, day, weekday;
  } const kDays[] = {
      {2415019, 1899, 12, 30, 6}, {2451545, 2000, 1, 1, 6}, {2415079, 1900, 2, 28, 3},
      {2451604, 2000, 2, 29, 2},  {1721426, 1, 1, 1, 1},    {0, -4713, 11, 24, 1},
  };
  for (const auto &d : kDays) {
    CivilDate date = CivilFromJulianDay(d.julianDay);
    EXPECT_EQ(date.year, d.year) << d.julianDay;
    EXPECT_EQ(date.month, d.month) << d.julianDay;
    EXPECT_EQ(date.day, d.day) << d.julianDay;
    EXPECT_EQ(date.weekday, d.weekday) << d.julianDay;
  }
}

TEST(DateFormat, FollowsTheOriginTheNotebookSends) {
  // Serial 0 in this same format gives 12/30/99 under kOrigin; only the origin passed in differs
  // here.
  EXPECT_EQ(DateTimeText(0, 6, 0x214100, 1672, 2451545), "01/01/00");
}

}  // namespace
}  // namespace qpwhost
