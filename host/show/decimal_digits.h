// The decimal digits of a double that at most 15 digits hold, and the
// shortest text that reads back as a double. Spreadsheet values are mostly
// short decimals (1.25, 0.1, 1234.5678); their digits are found by scaling
// with an exact check, without a general conversion.
#pragma once

#include <string>

namespace qpwhost {

// The room a number's text takes at most.
constexpr int kMostDigitsTextBytes = 48;

// The significant digits of a magnitude (no trailing zero) and the power of
// ten of the first: 1.25 is "125" with exponent 0.
struct DecimalDigits {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

// The digits of `magnitude` (finite, normal, above 0) when a decimal of at
// most 15 significant digits reads back as it; false when none does. Such a
// decimal is the only one of at most 15 digits that reads back as the value
// (those lie at least a unit of the 15th digit apart, far more than the
// doubles do), so it is both the value rounded to 15 digits and its
// shortest text.
bool FifteenDigits(double magnitude, DecimalDigits *d);

// The shortest text that reads back as `value` (finite), written as
// std::to_chars writes it: fixed or scientific ("1e+20"), whichever is
// shorter, fixed on a tie.
std::string ShortestText(double value);

// The same text written at p, which has room for kMostDigitsTextBytes; its end.
char *WriteShortest(double value, char *p);

// The digits of the shortest text of a value that fifteen digits hold and
// that is normal and below 10^15 (then written by WriteShortestDigits); false
// for the others, whose shortest text std::to_chars makes.
bool ShortestDigits(double value, DecimalDigits *d);
char *WriteShortestDigits(bool negative, const DecimalDigits &d, char *p);

// The digits written out at p (room for kMostDigitsTextBytes), after a minus
// when `negative`: as d.ddd, an exponent mark and a signed exponent of at
// least two digits when `scientific`, else in fixed form (1250, 0.00125).
// The end of the text.
char *WriteDigits(bool negative, const DecimalDigits &d, bool scientific, char exponentMark,
                  char *p);

}  // namespace qpwhost
