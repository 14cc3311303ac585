/*
 * Checks the routines that turn graph numbers into short texts, from the power-of-ten and
 * truncation helpers up to date, display-type and scientific forms. The text routines share one
 * contract: they write a NUL-terminated text into the caller's buffer of kNumberTextSize chars and
 * return its length. ValueText also takes a FilterState, from which it learns the display type.
 * Many table rows sit at the limits of int32_t, where results wrap or are clamped.
 */
#include "graph/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/byte_order.h"

namespace qpw {
namespace {

TEST(PowerOfTen, RepeatedMultiplication) {
  EXPECT_EQ(PowerOfTen(0), 1.0);
  EXPECT_EQ(PowerOfTen(3), 1000.0);
  double tenth = 1.0;
  for (int i = 0; i < 3; ++i) {
    tenth *= 0.1;
  }
  // Not the correctly rounded 0.001: the product of three 0.1 factors.
  EXPECT_EQ(PowerOfTen(-3), tenth);
  // The int32_t minimum has no positive counterpart, so negating that exponent in 32 bits would
  // overflow.
  EXPECT_TRUE(std::isinf(PowerOfTen(400)));
  EXPECT_EQ(PowerOfTen(-400), 0.0);
  EXPECT_TRUE(std::isinf(PowerOfTen(std::numeric_limits<int32_t>::max())));
  EXPECT_EQ(PowerOfTen(std::numeric_limits<int32_t>::min()), 0.0);
}

TEST(TruncateToInt32, TowardZeroAndBounded) {
  EXPECT_EQ(TruncateToInt32(2.75), 2);
  EXPECT_EQ(TruncateToInt32(-2.75), -2);
  EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
  // Infinities give 0 like NaN, while finite values out of range are clamped to the nearer limit.
  EXPECT_EQ(TruncateToInt32(HUGE_VAL), 0);
  EXPECT_EQ(TruncateToInt32(-HUGE_VAL), 0);
  EXPECT_EQ(TruncateToInt32(1e20), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TruncateToInt32(-1e20), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(TruncateToInt32(-2147483648.5), std::numeric_limits<int32_t>::min());
}

struct IntCase {
  int32_t v;
  const char *text;
};

TEST(IntegerText, Digits) {
  const IntCase cases[] = {{0, "0"},
                           {-42, "-42"},
                           {7, "7"},
                           {1000, "1000"},
                           {2147483647, "2147483647"},
                           {std::numeric_limits<int32_t>::min(), "-2147483648"}};
  for (const IntCase &c : cases) {
    char out[kNumberTextSize];
    EXPECT_EQ(IntegerText(c.v, out), std::string(c.text).size()) << c.text;
    EXPECT_STREQ(out, c.text);
  }
}

TEST(DateText, Serials) {
  // Serial 60 is a February 29 that 1900 did not have; from 61 on the serials match the real
  // calendar. 36526 is the first day of 2000 and prints like serial 1, as the year has two digits.
  const IntCase cases[] = {{1, "01/01/00"},     {60, "02/29/00"},   {61, "03/01/00"},
                           {366, "12/31/00"},   {367, "01/01/01"},  {36526, "01/01/00"},
                           {36585, "02/29/00"}, {73050, "12/31/99"}};
  for (const IntCase &c : cases) {
    char out[kNumberTextSize];
    EXPECT_EQ(DateText(c.v, out), 8) << c.v;
    EXPECT_STREQ(out, c.text) << c.v;
  }
}

TEST(DateText, NoMonthLeavesTheTextUntouched) {
  for (int32_t serial : {0, -1, -100000, std::numeric_limits<int32_t>::max()}) {
    char out[kNumberTextSize] = "keep";
    // 65535 stands in for the length when the serial has no date.
    EXPECT_EQ(DateText(serial, out), 65535) << serial;
    EXPECT_STREQ(out, "keep");
  }
}

TEST(ValueText, ByDisplayType) {
  struct Case {
    uint16_t displayType;
    int32_t v;
    const char *text;
  };
  // Percent multiplies by 100 in 32 bits: 21474837 gives 2147483700, which wraps to -2147483596.
  const Case cases[] = {{QPW_DISPLAY_GENERAL, 5, "5"},
                        {QPW_DISPLAY_PERCENT, 5, "500%"},
                        {QPW_DISPLAY_CURRENCY, 5, "$5"},
                        {QPW_DISPLAY_CURRENCY, -5, "$-5"},
                        {QPW_DISPLAY_DATE, 60, "02/29/00"},
                        {QPW_DISPLAY_FIXED, -12, "-12"},
                        {QPW_DISPLAY_PERCENT, 21474837, "-2147483596%"}};
  FilterState st{};
  for (const Case &c : cases) {
    PutU16(st.dataCell, QPW_CELL_DISPLAY_TYPE, c.displayType);
    char out[kNumberTextSize];
    EXPECT_EQ(ValueText(c.v, out, &st), std::string(c.text).size()) << c.text;
    EXPECT_STREQ(out, c.text);
  }
}

TEST(ScaledNumberText, ShortScientificForm) {
  struct Case {
    int32_t v;
    int32_t scale;
    const char *text;
  };
  // The exponent is the digit count less 1 less the scale, and is left out when 0: 12345 with
  // scale 2 gives 4 - 2 = 2. At most four digits are kept, cut and not rounded, but trailing zeros
  // of 100000 stay. In the last row 0 - (-2147483648) wraps back to the int32_t minimum.
  const Case cases[] = {{12345, 2, "1.234e2"},
                        {10234, 2, "1.023e2"},
                        {10, 1, "1.00"},
                        {-12345, 2, "-1.234e2"},
                        {25, 1, "2.5"},
                        {5, 1, "5.0e-1"},
                        {100000, -1, "1.0000e6"},
                        {1005, 3, "1.005"},
                        {0, 0, "0"},
                        {-7, 0, "-7"},
                        {std::numeric_limits<int32_t>::min(), 1, "-2.147e8"},
                        {9, std::numeric_limits<int32_t>::min(), "9.0e-2147483648"}};
  for (const Case &c : cases) {
    char out[kNumberTextSize];
    EXPECT_EQ(ScaledNumberText(c.v, out, c.scale), std::string(c.text).size()) << c.text;
    EXPECT_STREQ(out, c.text);
  }
}

}  // namespace
}  // namespace qpw
