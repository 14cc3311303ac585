#include "graph/number_text.h"

#include <cmath>
#include <limits>

#include "core/byte_order.h"

namespace qpw {
namespace {

// Writes v as exactly two digits (v is 0..99).
char *PutTwoDigits(int32_t v, char *out) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
  return out + 2;
}

constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

double PowerOfTen(int32_t n) {
  double result = 1.0;
  if (n > 0) {
    // Once the product is infinite it stays so: the rest of the loop is moot.
    for (int32_t i = 0; i < n && !std::isinf(result); ++i) {
      result *= 10.0;
    }
  } else if (n < 0) {
    const int64_t count = -static_cast<int64_t>(n);
    for (int64_t i = 0; i < count && result != 0.0; ++i) {
      result *= 0.1;
    }
  }
  return result;
}

int32_t TruncateToInt32(double x) {
  if (!std::isfinite(x)) {
    return 0;
  }
  if (x >= 2147483648.0) {
    return std::numeric_limits<int32_t>::max();
  }
  if (x <= -2147483649.0) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(x);
}

uint16_t IntegerText(int32_t v, char *out) {
  char digits[16];
  int count = 0;
  // The magnitude in 64 bits, so that the most negative i32 has one too.
  int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : v;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  uint16_t length = 0;
  if (v < 0) {
    out[length++] = '-';
  }
  while (count > 0) {
    out[length++] = digits[--count];
  }
  out[length] = '\0';
  return length;
}

uint16_t DateText(int32_t serial, char *out) {
  if (serial < 1) {
    return 65535;
  }
  int32_t year = serial / 365;
  if ((year + 3) / 4 >= serial % 365) {
    --year;
  }
  const int32_t leaps = year > 0 ? (year - 1) / 4 + 1 : 0;
  int32_t day = serial - 365 * year - leaps - 1;
  if (day < 0) {
    // Far beyond the years the leap rule serves, the day of the year comes
    // out negative: no month holds it.
    return 65535;
  }
  int32_t month = 0;
  while (month < 12) {
    const int32_t length = (month == 1 && year % 4 == 0) ? 29 : kMonthLengths[month];
    if (day < length) {
      break;
    }
    day -= length;
    ++month;
  }
  if (month == 12) {
    return 65535;
  }
  char *p = PutTwoDigits(month + 1, out);
  *p++ = '/';
  p = PutTwoDigits(day + 1, p);
  *p++ = '/';
  p = PutTwoDigits(year % 100, p);
  *p = '\0';
  return 8;
}

uint16_t ValueText(int32_t v, char *out, FilterState *st) {
  switch (GetU16(st->dataCell, QPW_CELL_DISPLAY_TYPE)) {
    case QPW_DISPLAY_CURRENCY:
      out[0] = '$';
      return static_cast<uint16_t>(1 + IntegerText(v, out + 1));
    case QPW_DISPLAY_PERCENT: {
      // v x 100 wraps in 32 bits, as the notebook's own arithmetic does.
      const auto percent = static_cast<int32_t>(static_cast<uint32_t>(v) * 100u);
      const uint16_t length = IntegerText(percent, out);
      out[length] = '%';
      out[length + 1] = '\0';
      return static_cast<uint16_t>(length + 1);
    }
    case QPW_DISPLAY_DATE:
      return DateText(v, out);
    default:
      return IntegerText(v, out);
  }
}

uint16_t ScaledNumberText(int32_t v, char *out, int32_t scale) {
  if (scale == 0) {
    return IntegerText(v, out);
  }
  uint16_t length = 0;
  if (v < 0) {
    out[length++] = '-';
  }
  const int64_t n = v < 0 ? -static_cast<int64_t>(v) : v;
  // n = lead x 10^k + rest with rest < 10^k.
  int32_t k = 0;
  int64_t unit = 1;
  while (n / unit >= 10) {
    unit *= 10;
    ++k;
  }
  const int64_t lead = n / unit;
  int64_t rest = n % unit;
  if (k > 3) {
    int64_t cut = 1;
    for (int32_t i = 3; i < k; ++i) {
      cut *= 10;
    }
    rest /= cut;
  }
  out[length++] = static_cast<char>('0' + lead);
  out[length++] = '.';
  for (int32_t z = k < 3 ? k : 3; z > 0 && PowerOfTen(z - 1) > static_cast<double>(rest); --z) {
    out[length++] = '0';
  }
  length = static_cast<uint16_t>(length + IntegerText(static_cast<int32_t>(rest), out + length));
  if (k != scale) {
    out[length++] = 'e';
    // k - scale in wrapping 32-bit arithmetic: scale may be any i32.
    const auto exponent =
        static_cast<int32_t>(static_cast<uint32_t>(k) - static_cast<uint32_t>(scale));
    length = static_cast<uint16_t>(length + IntegerText(exponent, out + length));
  }
  return length;
}

}  // namespace qpw
