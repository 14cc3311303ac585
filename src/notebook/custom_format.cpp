#include "notebook/custom_format.h"

#include "input/local_file.h"

namespace qpw {
namespace {

enum class Mode { kNone, kNumeric, kDateTime };

constexpr uint32_t kFlagMonthDigits = QPW_FLAG_MONTH_NUMBER | QPW_FLAG_MONTH_DIGITS;
constexpr int kLastPart = kPosCodeParts - 1;

// The analysis in progress: the character in hand and what has been found.
struct FormatScan {
  LocalFile *file;
  const uint16_t *posCodes;
  uint8_t c;  // the current character; 0 ends the text
  Mode mode;
  int part;  // number (from 0) of the next date or time part
  bool hourMark;
  CustomFormat format;
};

// The next character of the text; the end of the file reads as its NUL.
uint8_t ReadChar(FormatScan *s) {
  const uint16_t byte = LocalGetByte(s->file);
  return byte == kEndOfFile ? 0 : static_cast<uint8_t>(byte);
}

// Reads the next character into the hand unless the text has ended.
void ReadOn(FormatScan *s) {
  if (s->c != 0) {
    s->c = ReadChar(s);
  }
}

bool Is(uint8_t c, char upper) {
  return c == static_cast<uint8_t>(upper) || c == static_cast<uint8_t>(upper + ('a' - 'A'));
}

// Adds the order code of the current part of `group` and counts the part.
void AddPart(PosCodeGroup group, FormatScan *s) {
  s->format.precision =
      static_cast<uint16_t>(s->format.precision + s->posCodes[group * kPosCodeParts + s->part]);
  ++s->part;
}

void AddMonthDigits(FormatScan *s) {
  s->format.displayFlags |= kFlagMonthDigits;
  AddPart(kPosMonth, s);
}

void SkipQuoted(FormatScan *s) {
  do {
    s->c = ReadChar(s);
  } while (s->c != 0 && s->c != '"' && s->c != '\'');
  ReadOn(s);
}

void ReadDecimals(FormatScan *s) {
  if (s->mode == Mode::kNumeric) {
    s->c = ReadChar(s);
    while (s->c == '0' || s->c == '9') {
      ++s->format.precision;
      s->c = ReadChar(s);
    }
    return;
  }
  if (s->mode == Mode::kDateTime) {
    s->format.displayFlags |= QPW_FLAG_DECIMAL_POINT;
  }
  ReadOn(s);
}

void ReadDay(FormatScan *s) {
  if (s->mode == Mode::kDateTime) {
    s->format.displayFlags |= QPW_FLAG_DAY;
    AddPart(kPosDay, s);
  }
  s->c = ReadChar(s);
  if (Is(s->c, 'D')) {
    s->c = ReadChar(s);
  }
}

void ReadHour(FormatScan *s) {
  AddPart(kPosHour, s);
  s->hourMark = true;
  s->c = ReadChar(s);
  if (Is(s->c, 'H')) {
    s->c = ReadChar(s);
  }
}

// "Mo": a month name ("MoN", "MoNT...") or, without the "N", a month as digits.
void ReadMonthName(FormatScan *s) {
  const uint8_t c2 = ReadChar(s);
  if (Is(c2, 'N')) {
    const uint8_t c3 = ReadChar(s);
    s->format.displayFlags |= QPW_FLAG_NAME;
    if (Is(c3, 'T')) {
      s->format.displayFlags |= QPW_FLAG_MONTH_FULL;
      s->c = c3;
      ReadOn(s);  // the character after the "T" is passed over
      ReadOn(s);
    } else {
      s->format.displayFlags |= QPW_FLAG_MONTH_ABBREV;
      s->c = c3;
    }
  } else {
    s->format.displayFlags |= kFlagMonthDigits;
    s->c = c2;
  }
  AddPart(kPosMonth, s);
}

void ReadMonthOrMinutes(FormatScan *s) {
  if (s->mode != Mode::kDateTime) {
    ReadOn(s);
    return;
  }
  const uint8_t c = ReadChar(s);
  if (Is(c, 'M')) {
    const uint8_t c2 = ReadChar(s);
    if (c2 == 'o' || !s->hourMark) {
      AddMonthDigits(s);
    } else {
      s->format.displayFlags |= QPW_FLAG_MINUTES;
    }
    s->c = c2;
    if (c2 == 'o' || c2 == 'i') {
      ReadOn(s);
    }
  } else if (c == 'i') {
    s->format.displayFlags |= QPW_FLAG_MINUTES;
    s->c = c;
    ReadOn(s);
  } else if (c == 'o') {
    ReadMonthName(s);
  } else {
    if (s->hourMark) {
      s->format.displayFlags |= QPW_FLAG_MINUTES;
    } else {
      AddMonthDigits(s);
    }
    s->c = c;
  }
}

void ReadSeconds(FormatScan *s) {
  do {
    s->c = ReadChar(s);
  } while (Is(s->c, 'S'));
  if (s->hourMark) {
    s->format.displayFlags = (s->format.displayFlags & ~QPW_FLAG_MINUTES) | QPW_FLAG_SECONDS;
  }
}

// "A", then "M", any character, "M": an AM/PM marker after minutes or seconds.
void ReadAmPm(FormatScan *s) {
  s->c = ReadChar(s);
  const uint8_t c1 = s->c;
  ReadOn(s);
  ReadOn(s);
  if (c1 != 'M' || s->c != 'M') {
    return;
  }
  if ((s->format.displayFlags & QPW_FLAG_SECONDS) != 0 ||
      (s->format.displayFlags & QPW_FLAG_MINUTES) != 0) {
    s->format.displayFlags |= QPW_FLAG_AMPM;
  }
  ReadOn(s);
}

void ReadWeekday(FormatScan *s) {
  if (s->mode != Mode::kDateTime) {
    ReadOn(s);
    return;
  }
  s->c = ReadChar(s);
  if (Is(s->c, 'D')) {
    s->format.displayFlags |= QPW_FLAG_WEEKDAY_SHORT | QPW_FLAG_NAME;
  } else if (Is(s->c, 'E')) {
    s->format.displayFlags |= QPW_FLAG_WEEKDAY_LONG | QPW_FLAG_NAME;
  } else {
    return;
  }
  AddPart(kPosWeekday, s);
  // The rest of the weekday's letters, through the "Y" of its name.
  do {
    s->c = ReadChar(s);
  } while (s->c != 0 && !Is(s->c, 'Y'));
  ReadOn(s);
}

void ReadYear(FormatScan *s) {
  int count = 0;
  while (Is(s->c, 'Y')) {
    ++count;
    s->c = ReadChar(s);
  }
  s->format.displayFlags |= count < 3 ? QPW_FLAG_YEAR_SHORT : QPW_FLAG_YEAR_LONG;
  AddPart(kPosYear, s);
}

// Handles the character in hand, leaving the next one to handle in the hand.
void HandleChar(FormatScan *s) {
  const uint8_t c = s->c;
  if (Is(c, 'N')) {
    s->mode = Mode::kNumeric;
    ReadOn(s);
  } else if (Is(c, 'T')) {
    s->mode = Mode::kDateTime;
    s->format.displayType = QPW_DISPLAY_CUSTOM_DATE_TIME;
    ReadOn(s);
  } else if (c == '"' || c == '\'') {
    SkipQuoted(s);
  } else if (c == ';') {
    // Only the first section of a format is analysed.
    while (s->c != 0) {
      s->c = ReadChar(s);
    }
  } else if (c == '$' || c == '%' || c == ',' || Is(c, 'E')) {
    if (s->mode == Mode::kNumeric) {
      if (c == '$') {
        s->format.displayType = QPW_DISPLAY_CURRENCY;
      } else if (c == '%') {
        s->format.displayType = QPW_DISPLAY_PERCENT;
      } else if (c == ',') {
        s->format.displayFlags |= QPW_FLAG_COMMA;
      } else {
        s->format.displayType = QPW_DISPLAY_SCIENTIFIC;
      }
    }
    ReadOn(s);
  } else if (c == '.') {
    ReadDecimals(s);
  } else if (Is(c, 'D')) {
    ReadDay(s);
  } else if (Is(c, 'H')) {
    ReadHour(s);
  } else if (Is(c, 'M')) {
    ReadMonthOrMinutes(s);
  } else if (Is(c, 'S')) {
    ReadSeconds(s);
  } else if (c == 'A') {
    ReadAmPm(s);
  } else if (Is(c, 'W')) {
    ReadWeekday(s);
  } else if (Is(c, 'Y')) {
    ReadYear(s);
  } else {
    ReadOn(s);
  }
}

}  // namespace

void FillPosCodes(FilterState *st) {
  uint16_t unit = 1;
  for (int group = 0; group < kPosCodeCount / kPosCodeParts; ++group) {
    for (int p = 0; p < kPosCodeParts; ++p) {
      st->posCodes[group * kPosCodeParts + p] = static_cast<uint16_t>((p + 1) * unit);
    }
    unit = static_cast<uint16_t>(unit * 8);
  }
}

uint16_t AnalyseCustomFormat(FilterState *st) {
  if (st->customFormatCount >= kMaxCustomFormats) {
    return 1;
  }
  FormatScan s{};
  s.file = st->file;
  s.posCodes = st->posCodes;
  s.mode = Mode::kNone;
  s.format.id = LocalGetWord(s.file);
  s.c = ReadChar(&s);
  while (s.c != 0) {
    HandleChar(&s);
    if (s.part > kLastPart) {
      s.part = kLastPart;
    }
  }
  st->customFormats[st->customFormatCount] = s.format;
  ++st->customFormatCount;
  return 0;
}

}  // namespace qpw
