#include "host/show/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "host/show/date_format.h"
#include "host/show/decimal_digits.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

uint16_t GetU16(const uint8_t *p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t GetU32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// printf into a string of whatever length the conversion needs.
template <typename... Args>
std::string Print(const char *format, Args... args) {
  int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) {
    return {};
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), format, args...);
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::optional<std::string> NonFiniteText(double value) {
  if (std::isfinite(value)) {
    return std::nullopt;
  }
  return std::string(std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf");
}

// Inserts "," between groups of three digits of the integer part.
std::string GroupThousands(const std::string &digits) {
  size_t point = digits.find('.');
  size_t intLen = point == std::string::npos ? digits.size() : point;
  std::string out;
  for (size_t i = 0; i < intLen; ++i) {
    if (i != 0 && (intLen - i) % 3 == 0) {
      out += ',';
    }
    out += digits[i];
  }
  out.append(digits, intLen, std::string::npos);
  return out;
}

// A magnitude as the 15 significant decimal digits a double holds for sure:
// 0.DIGITS x 10^exponent. Values are rounded in these digits, half away from
// zero, as a spreadsheet rounds them: 19.95 to one place is 20.0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ToDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) {
    return d;
  }
  // As printf's "%.14e": d.dddddddddddddde+XX.
  char buf[40];
  const auto r =
      std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 14);
  *r.ptr = '\0';
  d.digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
  d.exponent = std::atoi(buf + 17) + 1;
  return d;
}

// Keeps the first `keep` digits, rounding on the next one.
void RoundDigits(Decimal *d, int keep) {
  if (keep < 0) {
    d->digits.clear();
    return;
  }
  if (static_cast<size_t>(keep) >= d->digits.size()) {
    return;
  }
  bool up = d->digits[static_cast<size_t>(keep)] >= '5';
  d->digits.resize(static_cast<size_t>(keep));
  for (size_t i = d->digits.size(); up && i > 0; --i) {
    up = d->digits[i - 1] == '9';
    d->digits[i - 1] = up ? '0' : static_cast<char>(d->digits[i - 1] + 1);
  }
  if (up) {
    d->digits.insert(d->digits.begin(), '1');
    d->exponent += 1;
  }
}

char DigitAt(const Decimal &d, int index) {
  return index >= 0 && static_cast<size_t>(index) < d.digits.size()
             ? d.digits[static_cast<size_t>(index)]
             : '0';
}

// The unsigned text of |value| with `decimals` places, grouped when `comma`.
std::string MagnitudeText(double value, unsigned decimals, bool comma) {
  Decimal d = ToDecimal(std::fabs(value));
  int places = static_cast<int>(decimals);
  RoundDigits(&d, d.exponent + places);
  std::string digits;
  for (int i = 0; i < d.exponent; ++i) {
    digits += DigitAt(d, i);
  }
  if (digits.empty()) {
    digits = "0";
  }
  if (places > 0) {
    digits += '.';
    for (int i = 0; i < places; ++i) {
      digits += DigitAt(d, d.exponent + i);
    }
  }
  return comma ? GroupThousands(digits) : digits;
}

// A value that rounds to zero at the places shown carries no sign.
bool ShowsNegative(double value, const std::string &magnitude) {
  return value < 0 && magnitude.find_first_not_of("0.,") != std::string::npos;
}

// d.ddE+XX, with at least two exponent digits.
std::string ScientificText(double value, unsigned decimals) {
  Decimal d = ToDecimal(std::fabs(value));
  RoundDigits(&d, static_cast<int>(decimals) + 1);
  std::string text = value < 0 ? "-" : "";
  text += DigitAt(d, 0);
  if (decimals > 0) {
    text += '.';
    for (unsigned i = 1; i <= decimals; ++i) {
      text += DigitAt(d, static_cast<int>(i));
    }
  }
  int exponent = d.digits.empty() ? 0 : d.exponent - 1;
  return text + Print("E%+03d", exponent);
}

}  // namespace

char *WriteGeneral(bool negative, const DecimalDigits &d, char *p) {
  return WriteDigits(negative, d, d.exponent < -4 || d.exponent >= 15, 'E', p);
}

DataCellFields DecodeDataCell(const uint8_t *record) {
  DataCellFields f;
  DecodeDataCell(record, &f);
  return f;
}

void DecodeDataCell(const uint8_t *record, DataCellFields *f) {
  f->kind = GetU16(record + QPW_CELL_KIND);
  f->displayType = GetU16(record + QPW_CELL_DISPLAY_TYPE);
  f->flags = GetU32(record + QPW_CELL_DISPLAY_FLAGS);
  f->precision = GetU16(record + QPW_CELL_PRECISION);
  f->alignment = GetU16(record + QPW_CELL_ALIGNMENT);
  f->attributes = GetU16(record + QPW_CELL_ATTRIBUTES);
  f->intValue = static_cast<int32_t>(GetU32(record + QPW_CELL_VALUE));
  uint64_t bits = GetU32(record + QPW_CELL_VALUE) |
                  (static_cast<uint64_t>(GetU32(record + QPW_CELL_VALUE + 4)) << 32);
  std::memcpy(&f->floatValue, &bits, sizeof f->floatValue);
}

namespace {

// The general form of a finite value whose fifteen digits hold it, written at
// p (room for kMostDigitsTextBytes); nullptr for the others, which go
// through to_chars.
char *WriteShortGeneral(double value, char *p) {
  if (value == 0) {
    *p = '0';
    return p + 1;
  }
  DecimalDigits d;
  // A subnormal value holds fewer digits than its shortest text shows.
  if (!std::isfinite(value) || std::fabs(value) < std::numeric_limits<double>::min() ||
      !FifteenDigits(std::fabs(value), &d)) {
    return nullptr;
  }
  return WriteGeneral(value < 0, d, p);
}

// The general form as printf's "%.15g" gives it, with "E" (and NaN, Inf,
// -Inf): for the values whose fifteen digits do not hold them.
std::string PrintedGeneral(double value) {
  if (auto special = NonFiniteText(value)) {
    return *special;
  }
  char buf[kMostDigitsTextBytes];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, r.ptr);
  size_t e = text.find('e');
  if (e != std::string::npos) {
    text[e] = 'E';
  }
  return text;
}

}  // namespace

std::string GeneralText(double value) {
  char buf[kMostDigitsTextBytes];
  if (char *end = WriteShortGeneral(value, buf)) {
    return std::string(buf, end);
  }
  return PrintedGeneral(value);
}

std::string FormatValue(double value, uint16_t displayType, uint32_t flags, uint16_t precision,
                        uint32_t originDay) {
  if (auto special = NonFiniteText(value)) {
    return *special;
  }
  if (value == 0) {
    value = 0.0;  // no "-0"
  }
  unsigned decimals = precision < kMaxDecimals ? precision : kMaxDecimals;
  bool comma = (flags & QPW_FLAG_COMMA) != 0;
  switch (displayType) {
    case QPW_DISPLAY_CURRENCY: {
      // Negative amounts in parentheses, as the program writes them.
      std::string m = MagnitudeText(value, decimals, comma);
      return ShowsNegative(value, m) ? "($" + m + ")" : "$" + m;
    }
    case QPW_DISPLAY_PERCENT: {
      // A value near the end of the double range overflows when scaled.
      const double percent = value * 100.0;
      if (auto special = NonFiniteText(percent)) {
        return *special + "%";
      }
      std::string m = MagnitudeText(percent, decimals, comma);
      return (ShowsNegative(value, m) ? "-" : "") + m + "%";
    }
    case QPW_DISPLAY_SCIENTIFIC:
      return ScientificText(value, decimals);
    case QPW_DISPLAY_CUSTOM_DATE_TIME:
    case QPW_DISPLAY_DATE:
    case QPW_DISPLAY_TIME: {
      auto text = DateTimeText(value, displayType, flags, precision, originDay);
      return text ? *text : GeneralText(value);
    }
    case QPW_DISPLAY_GENERAL:
      // A custom numeric format without a marker keeps its places and commas.
      if (flags == 0 && precision == 0) {
        return GeneralText(value);
      }
      [[fallthrough]];
    case QPW_DISPLAY_FIXED: {
      std::string m = MagnitudeText(value, decimals, comma);
      if (!ShowsNegative(value, m)) {
        return m;
      }
      // The comma form writes negatives in parentheses, plain fixed with a minus.
      return comma ? "(" + m + ")" : "-" + m;
    }
    default:
      return GeneralText(value);
  }
}

std::string ShownText(const DataCellFields &cell, uint32_t originDay) {
  std::string shown;
  SetShownText(cell, originDay, &shown);
  return shown;
}

void SetShownText(const DataCellFields &cell, uint32_t originDay, std::string *shown) {
  // The general form, the most common, is written in place.
  const bool general = IsGeneral(cell);
  char buf[kMostDigitsTextBytes];
  switch (cell.kind) {
    case QPW_CELL_INTEGER:
      if (general) {
        shown->assign(buf, std::to_chars(buf, buf + sizeof buf, cell.intValue).ptr);
      } else {
        *shown =
            FormatValue(cell.intValue, cell.displayType, cell.flags, cell.precision, originDay);
      }
      break;
    case QPW_CELL_FLOAT:
      if (!general) {
        *shown =
            FormatValue(cell.floatValue, cell.displayType, cell.flags, cell.precision, originDay);
      } else if (char *end = WriteShortGeneral(cell.floatValue, buf)) {
        shown->assign(buf, end);
      } else {
        *shown = PrintedGeneral(cell.floatValue);
      }
      break;
    default:
      shown->clear();
      break;
  }
}

}  // namespace qpwhost
