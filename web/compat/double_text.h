// Doubles as std::to_chars writes them, for a C++ library that has only its
// integer forms (the WebAssembly build's, through web/compat/charconv): the
// shortest text that reads back as the same double, and printf's
// conversions with a precision, which the standard defines them as. Checked
// against the native C++ library's to_chars by tests/web/double_text_test.cpp.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace qpwcompat {

// printf's conversion ('f', 'e' or 'g') of `value` with `precision`.
inline std::string PrintfDouble(double value, char conversion, int precision) {
  const char format[] = {'%', '.', '*', conversion, '\0'};
  const int length = std::snprintf(nullptr, 0, format, precision, value);
  if (length < 0) {
    return {};
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
  text.pop_back();
  return text;
}

// Decimal digits d1 d2 ... dn (no trailing zero) and the power of ten of d1.
struct Digits {
  std::string digits;
  int exponent = 0;
};

inline bool ReadsBack(const Digits &d, double value) {
  const int last = d.exponent - static_cast<int>(d.digits.size()) + 1;
  return std::strtod((d.digits + "e" + std::to_string(last)).c_str(), nullptr) == value;
}

// The digits one unit in the last place up or down, or none when that
// changes their number.
inline bool Neighbour(const Digits &d, int step, Digits *out) {
  *out = d;
  std::string &s = out->digits;
  size_t i = s.size();
  while (i > 0 && s[i - 1] == (step > 0 ? '9' : '0')) {
    s[--i] = step > 0 ? '0' : '9';
  }
  if (i == 0 || (i == 1 && step < 0 && s[0] == '1' && s.size() > 1)) {
    return false;
  }
  s[i - 1] = static_cast<char>(s[i - 1] + step);
  return true;
}

// `value` (finite, above 0) rounded to 1 + `precision` digits.
inline Digits RoundedDigits(double value, int precision) {
  const std::string e = PrintfDouble(value, 'e', precision);  // d.ddde+XX
  Digits d;
  d.digits = e.substr(0, 1) + (precision > 0 ? e.substr(2, static_cast<size_t>(precision)) : "");
  d.exponent = std::atoi(e.c_str() + e.find('e') + 1);
  return d;
}

inline void DropTrailingZeros(Digits *d) {
  while (d->digits.size() > 1 && d->digits.back() == '0') {
    d->digits.pop_back();
  }
}

// The fewest digits, from 1 + `precision`, that read back as `value`.
inline Digits SearchDigits(double value, int precision) {
  Digits d;
  for (; precision <= 16; ++precision) {
    d = RoundedDigits(value, precision);
    if (ReadsBack(d, value)) {
      break;
    }
    // Next to a power of two the doubles below lie twice as close: a
    // neighbour of the rounded digits may read back where they do not.
    Digits n;
    if ((Neighbour(d, -1, &n) && ReadsBack(n, value)) ||
        (Neighbour(d, 1, &n) && ReadsBack(n, value))) {
      d = n;
      break;
    }
  }
  DropTrailingZeros(&d);
  return d;
}

// The fewest digits that read back as `value` (finite, above 0); of those,
// the closest to it.
inline Digits ShortestDigits(double value) {
  if (value < std::numeric_limits<double>::min()) {
    return SearchDigits(value, 0);  // subnormal: fewer bits, the search from one digit
  }
  // When some text of at most 15 digits reads back, the rounding to 15
  // digits is it padded with zeros: a normal double lies well within half a
  // unit in the 15th digit of it.
  Digits d = RoundedDigits(value, 14);
  DropTrailingZeros(&d);
  return ReadsBack(d, value) ? d : SearchDigits(value, 15);
}

// The shortest text that reads back as `value`, fixed or scientific,
// whichever is shorter (fixed on a tie); of texts as short, the closest.
inline std::string ShortestDouble(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    return sign + "nan";
  }
  if (std::isinf(value)) {
    return sign + "inf";
  }
  if (value == 0) {
    return sign + "0";
  }
  const Digits d = ShortestDigits(std::fabs(value));
  const std::string &s = d.digits;
  const int n = static_cast<int>(s.size()), x = d.exponent;
  const int magnitude = std::abs(x);
  const std::string scientific = s.substr(0, 1) + (n > 1 ? "." + s.substr(1) : "") + "e" +
                                 (x < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
                                 std::to_string(magnitude);
  // A whole number in fixed form is as long written exactly as with the
  // digits padded by zeros, and the exact one is closer.
  std::string fixed;
  if (x >= n - 1) {
    fixed = PrintfDouble(std::fabs(value), 'f', 0);
  } else if (x >= 0) {
    fixed = s.substr(0, static_cast<size_t>(x + 1)) + "." + s.substr(static_cast<size_t>(x + 1));
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-x - 1), '0') + s;
  }
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace qpwcompat
