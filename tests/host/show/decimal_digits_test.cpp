/*
 * Compares ShortestText with std::to_chars, and FifteenDigits with printf's rounding to fifteen
 * significant digits. Both tests walk the list that Values() builds from hand-picked numbers and a
 * generator with a fixed seed, so a failure repeats on the next run. A mismatch ends the test at
 * once and prints the value.
 */
#include "host/show/decimal_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qpwhost {
namespace {

// Doubles of every kind: random bit patterns, short decimals of up to 22
// places, whole numbers around 2^53 and the powers of ten, the ends of the
// range and the subnormals.
std::vector<double> Values() {
  std::vector<double> values = {0.1,
                                0.5,
                                1e15,
                                1e16,
                                1e20,
                                1e21,
                                1e22,
                                1e23,
                                1e-4,
                                1e-5,
                                1e-7,
                                123456,
                                9007199254740993.0,
                                5e-324,
                                1.7976931348623157e308,
                                2.2250738585072014e-308,
                                999999999999999.9,
                                0.30000000000000004};
  std::mt19937_64 random(42);
  for (int i = 0; i < 300000; ++i) {
    const uint64_t bits = random();
    double v;
    // Copying the bytes reads the bits as a double without breaking the aliasing rules. Some
    // patterns are NaN or infinity, so the tests filter with isfinite.
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // The remainder is made signed before the subtraction; in unsigned arithmetic a small one
    // would wrap to a huge number.
    values.push_back(static_cast<double>(static_cast<int64_t>(bits % 20000000001) - 10000000000) /
                     std::pow(10.0, static_cast<double>(bits % 23)));
    values.push_back(std::ldexp(1.0, static_cast<int>(bits % 120)) + static_cast<double>(i));
  }
  for (int e = -30; e <= 30; ++e) {
    values.push_back(std::pow(10.0, e));
  }
  return values;
}

TEST(DecimalDigits, ShortestTextIsToChars) {
  for (double v : Values()) {
    if (!std::isfinite(v)) {
      continue;
    }
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(ShortestText(v), std::string(buf, r.ptr)) << v;
  }
}

TEST(DecimalDigits, FifteenDigitsAreTheRoundingToFifteen) {
  for (double v : Values()) {
    const double m = std::fabs(v);
    DecimalDigits d;
    // The order matters: FifteenDigits is asked only about finite, normal magnitudes, and a value
    // it declines is skipped.
    if (!std::isfinite(m) || m < std::numeric_limits<double>::min() || !FifteenDigits(m, &d)) {
      continue;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", m);  // d.dddddddddddddde+XX
    // For 123456 the buffer holds 1.23456000000000e+05: the digit, the 14 after the point, then
    // the exponent from index 17. Dropping trailing zeros leaves 123456 and 5.
    std::string rounded = std::string(1, buf[0]) + std::string(buf + 2, 14);
    rounded.erase(rounded.find_last_not_of('0') + 1);
    ASSERT_EQ(std::string(d.digits, static_cast<size_t>(d.count)), rounded) << v;
    ASSERT_EQ(d.exponent, std::atoi(buf + 17)) << v;
  }
}

}  // namespace
}  // namespace qpwhost
