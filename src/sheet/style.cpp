#include "sheet/style.h"

#include "core/byte_order.h"
#include "input/local_file.h"
#include "notebook/record_types.h"

namespace qpw {
namespace {

// Style records are a 4-byte header and an 8-byte body, or a 12-byte body in
// notebooks of "Quattro Pro 6.0 for Windows".
constexpr uint16_t kShortStyleBody = 8;
constexpr uint16_t kLongStyleBody = 12;

// Body offset of the font number; the format and alignment bytes come first.
constexpr int32_t kStyleFontOffset = 4;
constexpr uint8_t kFormatKindMask = 0x70;
constexpr uint8_t kFormatDigitsMask = 0x0F;
constexpr uint8_t kAlignmentCodeMask = 0x07;

constexpr uint8_t kKindFixed = 0x10;
constexpr uint8_t kKindScientific = 0x20;
constexpr uint8_t kKindCurrency = 0x30;
constexpr uint8_t kKindPercent = 0x40;
constexpr uint8_t kKindFixedComma = 0x50;
constexpr uint8_t kKindCustom = 0x70;

// The date and time formats of kinds 0x00 and 0x60, by digits 5 to 13.
struct DateTimeFormat {
  uint16_t displayType;
  uint32_t flags;
  uint16_t precision;
};
constexpr uint8_t kFirstDateTimeDigits = 5;
constexpr DateTimeFormat kDateTimeFormats[] = {
    {QPW_DISPLAY_DATE, 0x212200u, 0x650},  // day, month, year
    {QPW_DISPLAY_DATE, 0x202200u, 0x50},   // day, month
    {QPW_DISPLAY_DATE, 0x12200u, 0x408},   // month, year
    {QPW_DISPLAY_DATE, 0x214100u, 0x688},  // month, day, year
    {QPW_DISPLAY_DATE, 0x204100u, 0x88},   // month, day
    {QPW_DISPLAY_TIME, 0xc0000u, 0x1000}, {QPW_DISPLAY_TIME, 0xa0000u, 0x1000},
    {QPW_DISPLAY_TIME, 0x40000u, 0x1000}, {QPW_DISPLAY_TIME, 0x20000u, 0x1000},
};
constexpr int kDateTimeFormatCount = sizeof kDateTimeFormats / sizeof kDateTimeFormats[0];

void SetDisplay(uint16_t displayType, uint32_t flags, uint16_t precision, FilterState *st) {
  PutU16(st->dataCell, QPW_CELL_DISPLAY_TYPE, displayType);
  PutU32(st->dataCell, QPW_CELL_DISPLAY_FLAGS, flags);
  PutU16(st->dataCell, QPW_CELL_PRECISION, precision);
}

// Display type and precision; the flags stay as they are.
void SetTypeAndPrecision(uint16_t displayType, uint16_t precision, FilterState *st) {
  PutU16(st->dataCell, QPW_CELL_DISPLAY_TYPE, displayType);
  PutU16(st->dataCell, QPW_CELL_PRECISION, precision);
}

void ApplyCustomFormat(uint8_t id, FilterState *st) {
  const int count =
      st->customFormatCount < kMaxCustomFormats ? st->customFormatCount : kMaxCustomFormats;
  for (int i = 0; i < count; ++i) {
    const CustomFormat &format = st->customFormats[i];
    if (format.id == id) {
      SetDisplay(format.displayType, format.displayFlags, format.precision, st);
      return;
    }
  }
}

void ApplyFormatByte(uint8_t format, FilterState *st) {
  const uint8_t digits = format & kFormatDigitsMask;
  switch (format & kFormatKindMask) {
    case kKindFixed:
      SetTypeAndPrecision(QPW_DISPLAY_FIXED, digits, st);
      break;
    case kKindScientific:
      SetTypeAndPrecision(QPW_DISPLAY_SCIENTIFIC, digits, st);
      break;
    case kKindCurrency:
      SetDisplay(QPW_DISPLAY_CURRENCY, QPW_FLAG_COMMA, digits, st);
      break;
    case kKindPercent:
      SetTypeAndPrecision(QPW_DISPLAY_PERCENT, digits, st);
      break;
    case kKindFixedComma:
      SetDisplay(QPW_DISPLAY_FIXED, QPW_FLAG_COMMA, digits, st);
      break;
    case kKindCustom:
      ApplyCustomFormat(digits, st);
      break;
    default: {  // kinds 0x00 and 0x60: dates and times by digits
      const int index = digits - kFirstDateTimeDigits;
      if (index >= 0 && index < kDateTimeFormatCount) {
        const DateTimeFormat &f = kDateTimeFormats[index];
        SetDisplay(f.displayType, f.flags, f.precision, st);
      }
      break;
    }
  }
}

void ApplyAlignmentByte(uint8_t alignment, FilterState *st) {
  switch (alignment & kAlignmentCodeMask) {
    case 1:
      PutU16(st->dataCell, QPW_CELL_ALIGNMENT, QPW_ALIGN_LEFT);
      break;
    case 2:
    case 6:
      PutU16(st->dataCell, QPW_CELL_ALIGNMENT, QPW_ALIGN_CENTRE);
      break;
    case 3:
      PutU16(st->dataCell, QPW_CELL_ALIGNMENT, QPW_ALIGN_RIGHT);
      break;
    default:
      break;
  }
}

// The distance from one style record to the next. Notebooks written with
// version word 0x1001 may still carry 12-byte style bodies, so the first style
// record decides; the file id decides only when that record gives no answer.
// Measured once per table and kept in styleStep.
uint32_t StyleRecordStep(FilterState *st) {
  StyleStep &cache = st->styleStep;
  if (cache.step != 0 && cache.tablePos == st->styleTablePos && cache.fileId == st->fileId) {
    return cache.step;
  }
  LocalSeek(st->file, static_cast<int32_t>(st->styleTablePos), kSeekSet);
  const uint16_t type = LocalGetWord(st->file);
  const uint16_t length = LocalGetWord(st->file);
  uint16_t body = st->fileId == QPW_FILE_ID_QPW6 ? kLongStyleBody : kShortStyleBody;
  if (type == kRecStyle && (length == kShortStyleBody || length == kLongStyleBody)) {
    body = length;
  }
  cache.tablePos = st->styleTablePos;
  cache.fileId = st->fileId;
  cache.step = static_cast<uint16_t>(kRecordHeaderSize + body);
  return cache.step;
}

}  // namespace

void ResolveStyle(uint16_t styleNumber, FilterState *st) {
  LocalFile *file = st->file;
  const uint32_t back = LocalTell(file);
  const uint32_t step = StyleRecordStep(st);
  const uint32_t pos = st->styleTablePos + (static_cast<uint32_t>(styleNumber) - 1u) * step;
  LocalSeek(file, static_cast<int32_t>(pos), kSeekSet);
  const uint16_t type = LocalGetWord(file);
  LocalGetWord(file);  // body length: the layout is fixed
  if (type == kRecStyle) {
    const auto format = static_cast<uint8_t>(LocalGetByte(file));
    const auto alignment = static_cast<uint8_t>(LocalGetByte(file));
    LocalSeek(file, kStyleFontOffset - 2, kSeekCurrent);
    const uint16_t font = static_cast<uint8_t>(LocalGetByte(file));
    ApplyFormatByte(format, st);
    ApplyAlignmentByte(alignment, st);
    if (font >= 1 && font <= kMaxFonts) {
      PutU16(st->dataCell, QPW_CELL_ATTRIBUTES, st->fontFlags[font - 1]);
    }
  }
  LocalSeek(file, static_cast<int32_t>(back), kSeekSet);
}

}  // namespace qpw
