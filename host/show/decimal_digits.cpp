#include "host/show/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qpwhost {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Decimal places tried by scaling; values with more go the general way.
constexpr int kMostScaledPlaces = 9;
constexpr double kFifteenDigits = 1e15;

// The digits of a whole number below 10^15, its trailing zeros dropped.
void SetDigits(uint64_t n, int places, DecimalDigits *d) {
  const auto r = std::to_chars(d->digits, d->digits + sizeof d->digits, n);
  const int length = static_cast<int>(r.ptr - d->digits);
  d->count = length;
  while (d->count > 1 && d->digits[d->count - 1] == '0') {
    --d->count;
  }
  d->exponent = length - 1 - places;
}

// A value of at most kMostScaledPlaces places: n / 10^k reads back as the
// value exactly when the division, correctly rounded from two exact
// operands, gives it.
bool ScaledDigits(double magnitude, DecimalDigits *d) {
  if (!(magnitude >= 1e-5 && magnitude < kFifteenDigits)) {
    return false;
  }
  for (int k = 0; k <= kMostScaledPlaces; ++k) {
    const double scaled = magnitude * kPowersOfTen[k];
    if (scaled >= kFifteenDigits) {
      return false;
    }
    // A whole product is the candidate, n / 10^k the exact check. A product
    // that misses a whole number by its rounding only sends the value on to
    // more places or the general way.
    const uint64_t n = static_cast<uint64_t>(scaled);
    if (n != 0 && static_cast<double>(n) == scaled &&
        static_cast<double>(n) / kPowersOfTen[k] == magnitude) {
      SetDigits(n, k, d);
      return true;
    }
  }
  return false;
}

// The digits of the shortest text that reads back as `magnitude`, through
// the general conversion.
bool ConvertedDigits(double magnitude, DecimalDigits *d) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, magnitude);
  *r.ptr = '\0';
  const char *end = r.ptr;
  const char *mark = std::find(static_cast<const char *>(buf), end, 'e');
  int exponent = mark == end ? 0 : std::atoi(mark + 1);
  // Digits before the point move the first digit's power up, zeros after it
  // before the first digit move it down.
  int beforePoint = 0;
  bool afterPoint = false;
  d->count = 0;
  int leadingZeros = 0;
  for (const char *p = buf; p != mark; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (d->count == 0 && *p == '0') {
      leadingZeros += afterPoint ? 1 : 0;
      continue;
    }
    if (d->count == static_cast<int>(sizeof d->digits)) {
      return false;
    }
    d->digits[d->count++] = *p;
    beforePoint += afterPoint ? 0 : 1;
  }
  while (d->count > 0 && d->digits[d->count - 1] == '0') {
    --d->count;
  }
  d->exponent = exponent + (beforePoint > 0 ? beforePoint - 1 : -leadingZeros - 1);
  return d->count > 0 && d->count <= 15;
}

}  // namespace

bool FifteenDigits(double magnitude, DecimalDigits *d) {
  return ScaledDigits(magnitude, d) || ConvertedDigits(magnitude, d);
}

bool ShortestDigits(double value, DecimalDigits *d) {
  const double magnitude = std::fabs(value);
  // Fixed texts of whole numbers from 10^15 on are their exact digits, which
  // may differ from the shortest ones padded with zeros: those, and values
  // of more digits, go the general way.
  return magnitude >= std::numeric_limits<double>::min() && magnitude < kFifteenDigits &&
         FifteenDigits(magnitude, d);
}

char *WriteShortestDigits(bool negative, const DecimalDigits &d, char *p) {
  const int x = d.exponent;
  const int magnitudeOfX = x < 0 ? -x : x;
  const int scientific = d.count + (d.count > 1 ? 1 : 0) + 2 + (magnitudeOfX < 100 ? 2 : 3);
  const int fixed = x >= 0 ? std::max(d.count, x + 1) + (d.count > x + 1 ? 1 : 0) : 1 - x + d.count;
  return WriteDigits(negative, d, scientific < fixed, 'e', p);
}

char *WriteShortest(double value, char *p) {
  DecimalDigits d;
  if (!ShortestDigits(value, &d)) {
    return std::to_chars(p, p + kMostDigitsTextBytes, value).ptr;
  }
  return WriteShortestDigits(value < 0, d, p);
}

std::string ShortestText(double value) {
  char buf[kMostDigitsTextBytes];
  return std::string(buf, WriteShortest(value, buf));
}

char *WriteDigits(bool negative, const DecimalDigits &d, bool scientific, char exponentMark,
                  char *p) {
  if (negative) {
    *p++ = '-';
  }
  const int x = d.exponent;
  if (scientific) {
    *p++ = d.digits[0];
    if (d.count > 1) {
      *p++ = '.';
      for (int i = 1; i < d.count; ++i) {
        *p++ = d.digits[i];
      }
    }
    *p++ = exponentMark;
    *p++ = x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x;
    if (magnitude < 10) {
      *p++ = '0';
    }
    p = std::to_chars(p, p + 4, magnitude).ptr;
  } else if (x >= 0) {
    for (int i = 0; i <= x; ++i) {
      *p++ = i < d.count ? d.digits[i] : '0';
    }
    if (d.count > x + 1) {
      *p++ = '.';
      for (int i = x + 1; i < d.count; ++i) {
        *p++ = d.digits[i];
      }
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -x - 1; ++i) {
      *p++ = '0';
    }
    for (int i = 0; i < d.count; ++i) {
      *p++ = d.digits[i];
    }
  }
  return p;
}

}  // namespace qpwhost
