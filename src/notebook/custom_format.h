// The analysis of custom number formats into the display fields cells carry.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Groups of posCodes: the code of a date or time part numbered p (0-4) in
// order of appearance is posCodes[group * kPosCodeParts + p] = (p + 1) * 8^group.
enum PosCodeGroup : int { kPosWeekday = 0, kPosMonth = 1, kPosDay = 2, kPosYear = 3, kPosHour = 4 };
constexpr int kPosCodeParts = 5;

// Fills posCodes.
void FillPosCodes(FilterState *st);

// With the reader on the first byte of a custom-format record's body: 1 without
// reading when customFormatCount is kMaxCustomFormats or more (the caller skips
// the body); otherwise reads the format id and text through its NUL (the end of
// the file counts as the NUL), appends the analysed format and returns 0.
uint16_t AnalyseCustomFormat(FilterState *st);

}  // namespace qpw
