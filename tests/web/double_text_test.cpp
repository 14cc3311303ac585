// The WebAssembly build's to_chars of doubles (web/compat/double_text.h)
// against this C++ library's std::to_chars: the shortest form and the
// formats with a precision, for edge values, every power of two and random
// doubles of every magnitude, subnormal ones too.
#include "web/compat/double_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The end comes from ptr, as to_chars writes no terminator. The shortest form of a double takes at
// most 24 characters, so the error code is not looked at.
std::string Native(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Native(double v, std::chars_format format, int precision) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, format, precision);
  // After an error the buffer's content is unspecified, so a fixed text is returned instead.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "(too long)";
}

std::vector<double> Values() {
  const double max = std::numeric_limits<double>::max();
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1 + 0.2,
                                1e21,
                                1e22,
                                1e23,
                                5e-324,
                                max,
                                -max,
                                1e-7,
                                1e-5,
                                0.001,
                                1e5,
                                123456.0,
                                0.5,
                                2.675,
                                1.5e300,
                                1e-300,
                                9007199254740993.0,
                                1e16,
                                1e15,
                                123e-20,
                                std::numeric_limits<double>::min(),
                                std::nan(""),
                                -std::numeric_limits<double>::infinity()};
  // -1074 is the exponent of the smallest subnormal, 1023 that of the largest power of two. Among
  // normal numbers, the neighbour below a power of two is half as far away as the one above, a
  // case of its own for the shortest form.
  for (int e = -1074; e <= 1023; ++e) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
  }
  for (int e = -30; e <= 30; ++e) {
    values.push_back(std::pow(10.0, e));
  }
  // The fixed seed gives the same values in each run of a build.
  std::mt19937_64 random(16);
  for (int i = 0; i < 10000; ++i) {
    // Random bits spread the values evenly over the exponents, where a uniform range would hardly
    // ever give tiny ones.
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) {
      values.push_back(v);
    }
    // At most five digits over a power of ten up to 10^11: decimals whose shortest form has few
    // digits.
    values.push_back(static_cast<double>(random() % 100000) / std::pow(10.0, random() % 12));
    // The mask keeps the 52 fraction bits; sign and exponent are zero, which makes the value
    // subnormal.
    const uint64_t subnormal = random() & ((uint64_t{1} << 52) - 1);
    std::memcpy(&v, &subnormal, sizeof v);
    values.push_back(v);
  }
  return values;
}

TEST(DoubleText, ShortestIsToChars) {
  for (double v : Values()) {
    ASSERT_EQ(qpwcompat::ShortestDouble(v), Native(v)) << std::hexfloat << v;
  }
}

TEST(DoubleText, PrecisionFormsAreToChars) {
  const struct {
    char conversion;
    std::chars_format format;
  } forms[] = {{'f', std::chars_format::fixed},
               {'e', std::chars_format::scientific},
               {'g', std::chars_format::general}};
  const std::vector<double> values = Values();
  // Each value takes up to 21 comparisons, so only every seventh is used.
  for (size_t i = 0; i < values.size(); i += 7) {
    for (const auto &form : forms) {
      for (int precision : {0, 1, 2, 6, 14, 15, 17}) {
        const double v = values[i];
        // Only 'f' writes out every digit before the point, 301 of them for 1e300; the other two
        // forms are still compared at such sizes.
        if (form.conversion == 'f' && std::fabs(v) > 1e100) {
          continue;  // longer than the native buffer
        }
        ASSERT_EQ(qpwcompat::PrintfDouble(v, form.conversion, precision),
                  Native(v, form.format, precision))
            << std::hexfloat << v << " " << form.conversion << precision;
      }
    }
  }
}

}  // namespace
