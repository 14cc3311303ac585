#include "sheet/style.h"

#include "core/byte_order.h"
#include "core/cold_path.h"
#include "input/local_file.h"
#include "notebook/record_types.h"
#include "sheet/style_lookups.h"

namespace qpw {
namespace {

// Style records are a 4-byte header and an 8-byte body, or a 12-byte body in
// notebooks of "Quattro Pro 6.0 for Windows".
constexpr uint16_t kShortStyleBody = 8;
constexpr uint16_t kLongStyleBody = 12;

// Body offset of the font number; the format and alignment bytes come first.
constexpr int32_t kStyleFontOffset = 4;
// The bytes of a style record that are read, header included: up to the font.
constexpr uint32_t kStyleReadBytes = kRecordHeaderSize + kStyleFontOffset + 1;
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

// Whether styleStep holds the step of the current style table (the open that
// sets the table's position forgets the step).
bool StyleStepKnown(const FilterState *st) {
  return st->styleStep.step != 0;
}

void SetDisplay(uint16_t displayType, uint32_t flags, uint16_t precision, StyleFields *fields) {
  fields->key |= kStyleSetsTypeAndPrecision | kStyleSetsFlags;
  fields->displayType = displayType;
  fields->flagsToAlignment = (fields->flagsToAlignment & ~MidMask(3)) |
                             static_cast<uint64_t>(flags) << kFlagsShift |
                             static_cast<uint64_t>(precision) << kPrecisionShift;
}

// Display type and precision; the flags stay as they are.
void SetTypeAndPrecision(uint16_t displayType, uint16_t precision, StyleFields *fields) {
  fields->key |= kStyleSetsTypeAndPrecision;
  fields->displayType = displayType;
  fields->flagsToAlignment = (fields->flagsToAlignment & ~MidMask(1)) |
                             static_cast<uint64_t>(precision) << kPrecisionShift;
}

void ApplyCustomFormat(uint8_t id, StyleFields *fields, const FilterState *st) {
  const int count =
      st->customFormatCount < kMaxCustomFormats ? st->customFormatCount : kMaxCustomFormats;
  for (int i = 0; i < count; ++i) {
    const CustomFormat &format = st->customFormats[i];
    if (format.id == id) {
      SetDisplay(format.displayType, format.displayFlags, format.precision, fields);
      return;
    }
  }
}

void ApplyFormatByte(uint8_t format, StyleFields *fields, const FilterState *st) {
  const uint8_t digits = format & kFormatDigitsMask;
  switch (format & kFormatKindMask) {
    case kKindFixed:
      SetTypeAndPrecision(QPW_DISPLAY_FIXED, digits, fields);
      break;
    case kKindScientific:
      SetTypeAndPrecision(QPW_DISPLAY_SCIENTIFIC, digits, fields);
      break;
    case kKindCurrency:
      SetDisplay(QPW_DISPLAY_CURRENCY, QPW_FLAG_COMMA, digits, fields);
      break;
    case kKindPercent:
      SetTypeAndPrecision(QPW_DISPLAY_PERCENT, digits, fields);
      break;
    case kKindFixedComma:
      SetDisplay(QPW_DISPLAY_FIXED, QPW_FLAG_COMMA, digits, fields);
      break;
    case kKindCustom:
      ApplyCustomFormat(digits, fields, st);
      break;
    default: {  // kinds 0x00 and 0x60: dates and times by digits
      const int index = digits - kFirstDateTimeDigits;
      if (index >= 0 && index < kDateTimeFormatCount) {
        const DateTimeFormat &f = kDateTimeFormats[index];
        SetDisplay(f.displayType, f.flags, f.precision, fields);
      }
      break;
    }
  }
}

void SetAlignment(uint16_t alignment, StyleFields *fields) {
  fields->key |= kStyleSetsAlignment;
  fields->flagsToAlignment = (fields->flagsToAlignment & ~MidMask(4)) |
                             static_cast<uint64_t>(alignment) << kAlignmentShift;
}

void ApplyAlignmentByte(uint8_t alignment, StyleFields *fields) {
  switch (alignment & kAlignmentCodeMask) {
    case 1:
      SetAlignment(QPW_ALIGN_LEFT, fields);
      break;
    case 2:
    case 6:
      SetAlignment(QPW_ALIGN_CENTRE, fields);
      break;
    case 3:
      SetAlignment(QPW_ALIGN_RIGHT, fields);
      break;
    default:
      break;
  }
}

// What a style record of these bytes gives.
StyleFields DecodeStyle(uint32_t bytes, const FilterState *st) {
  StyleFields fields = {};
  fields.key = bytes | kStyleKept;
  ApplyFormatByte(static_cast<uint8_t>(bytes), &fields, st);
  ApplyAlignmentByte(static_cast<uint8_t>(bytes >> 8), &fields);
  const uint32_t font = bytes >> 16;
  if (font >= 1 && font <= kMaxFonts) {
    fields.attributes = st->fontFlags[font - 1];
    fields.key |= kStyleSetsAttributes;
  }
  return fields;
}

// The fields of style `styleNumber`, whose record holds the format, alignment
// and font bytes given. They are decoded once and kept in the style number's
// slot; the bytes found there decide whether the slot holds them (two styles
// of the same bytes give the same fields).
QPW_COLD const StyleFields &DecodeIntoSlot(uint32_t slot, uint32_t bytes, FilterState *st) {
  st->styleSlots[slot] = DecodeStyle(bytes, st);
  st->styleLookups.slots = static_cast<uint16_t>(st->styleLookups.slots & ~(1u << slot));
  return st->styleSlots[slot];
}

// A style record's format, alignment and font bytes as StyleFields::key holds them.
constexpr uint32_t StyleBytes(uint8_t format, uint8_t alignment, uint8_t font) {
  return format | static_cast<uint32_t>(alignment) << 8 | static_cast<uint32_t>(font) << 16;
}

inline const StyleFields &KeptStyle(uint16_t styleNumber, uint8_t format, uint8_t alignment,
                                    uint8_t font, FilterState *st) {
  const uint32_t bytes = StyleBytes(format, alignment, font);
  const uint32_t slot = styleNumber & (kStyleSlots - 1);
  const StyleFields &fields = st->styleSlots[slot];
  if ((fields.key & (kStyleBytesMask | kStyleKept)) != (bytes | kStyleKept)) {
    return DecodeIntoSlot(slot, bytes, st);
  }
  return fields;
}

// The fields of a number that leaves no style record: none.
constexpr StyleFields kNoStyleFields = {};

// The distance from one style record to the next. Notebooks written with
// version word 0x1001 may still carry 12-byte style bodies, so the first style
// record decides; the file id decides only when that record gives no answer.
// Measured once per table and kept in styleStep.
uint32_t StyleRecordStep(FilterState *st) {
  StyleStep &cache = st->styleStep;
  if (StyleStepKnown(st)) {
    return cache.step;
  }
  LocalSeek(st->file, static_cast<int32_t>(st->styleTablePos), kSeekSet);
  const uint16_t type = LocalGetWord(st->file);
  const uint16_t length = LocalGetWord(st->file);
  uint16_t body = st->fileId == QPW_FILE_ID_QPW6 ? kLongStyleBody : kShortStyleBody;
  if (type == kRecStyle && (length == kShortStyleBody || length == kLongStyleBody)) {
    body = length;
  }
  cache.step = static_cast<uint16_t>(kRecordHeaderSize + body);
  return cache.step;
}

uint32_t StylePos(uint16_t styleNumber, uint32_t step, const FilterState *st) {
  return st->styleTablePos + (static_cast<uint32_t>(styleNumber) - 1u) * step;
}

// ResolveStyle by the seeks and reads themselves.
QPW_COLD void ResolveStyleBySeeking(uint16_t styleNumber, FilterState *st) {
  LocalFile *file = st->file;
  const uint32_t back = LocalTell(file);
  const uint32_t pos = StylePos(styleNumber, StyleRecordStep(st), st);
  LocalSeek(file, static_cast<int32_t>(pos), kSeekSet);
  const uint16_t type = LocalGetWord(file);
  LocalGetWord(file);  // body length: the layout is fixed
  if (type == kRecStyle) {
    const auto format = static_cast<uint8_t>(LocalGetByte(file));
    const auto alignment = static_cast<uint8_t>(LocalGetByte(file));
    LocalSeek(file, kStyleFontOffset - 2, kSeekCurrent);
    const auto font = static_cast<uint8_t>(LocalGetByte(file));
    ApplyStyleFields(KeptStyle(styleNumber, format, alignment, font, st), st);
  }
  LocalSeek(file, static_cast<int32_t>(back), kSeekSet);
}

// The fields of style `styleNumber` when its record's bytes can be taken from
// a kept page (LocalLookAt) with the step known; nullptr when the caller must
// seek to the record itself.
inline const StyleFields *StyleInPlace(uint16_t styleNumber, FilterState *st) {
  if (!StyleStepKnown(st)) {
    return nullptr;
  }
  const uint32_t pos = StylePos(styleNumber, st->styleStep.step, st);
  const uint8_t *record = LocalLookAt(st->file, pos, kStyleReadBytes);
  if (record == nullptr) {
    return nullptr;
  }
  if (GetU16(record, 0) != kRecStyle) {
    return &kNoStyleFields;
  }
  return &KeptStyle(styleNumber, record[kRecordHeaderSize], record[kRecordHeaderSize + 1],
                    record[kRecordHeaderSize + kStyleFontOffset], st);
}

// Records that the look-up of style `styleNumber` in page `kept` succeeded.
inline void RememberLookup(uint16_t styleNumber, uint16_t kept, LocalPages *pages,
                           StyleLookups *known) {
  if (known->slots == 0 || known->changes != pages->changes) {
    LocalPagesWatch(pages, kept);
    known->changes = pages->changes;
    known->page = kept;
    known->slots = 0;
  }
  if (kept == known->page) {
    const uint32_t slot = styleNumber & (kStyleSlots - 1);
    known->number[slot] = styleNumber;
    known->slots = static_cast<uint16_t>(known->slots | 1u << slot);
  }
}

// The fields of style `styleNumber` when its record stands in a page that
// holds it alone and its slot holds its fields, with the look-up's marks made
// (LocalLookAtAlone's conditions and marks); nullptr, with nothing changed,
// otherwise. It calls nothing: the slow roads are its caller's.
const StyleFields *KeptStyleAlone(uint16_t styleNumber, FilterState *st) {
  if (!StyleStepKnown(st)) {
    return nullptr;
  }
  LocalFile *file = st->file;
  LocalPages *pages = file->pages;
  const uint32_t slot = styleNumber & (kStyleSlots - 1);
  const uint32_t pos = StylePos(styleNumber, st->styleStep.step, st);
  if (pages == nullptr || file->bytesLeft <= 0) {
    return nullptr;
  }
  const uint16_t kept = LocalPageHint(pages, pos);
  const uint16_t current = pages->current;
  const LocalPage &page = pages->page[kept];
  const uint32_t offset = pos - page.pos;
  if (!LocalPageHoldsAlone(pages, kept, pos) || page.held - offset < kStyleReadBytes ||
      pages->page[current].data != file->page) {
    return nullptr;
  }
  const uint8_t *record = page.data + offset;
  const StyleFields &fields = st->styleSlots[slot];
  if (GetU16(record, 0) != kRecStyle ||
      (fields.key & (kStyleBytesMask | kStyleKept)) !=
          (StyleBytes(record[kRecordHeaderSize], record[kRecordHeaderSize + 1],
                      record[kRecordHeaderSize + kStyleFontOffset]) |
           kStyleKept)) {
    return nullptr;
  }
  MarkLookAt(kept, file, pages);
  RememberLookup(styleNumber, kept, pages, &st->styleLookups);
  return &fields;
}

QPW_COLD void SetStyledNumberDisplaySlowly(uint16_t kind, uint16_t styleNumber, FilterState *st) {
  if (const StyleFields *fields = StyleInPlace(styleNumber, st)) {
    SetNumberDisplayFields(kind, *fields, st);
    return;
  }
  SetInitialDataCell(kind, st);
  ResolveStyleBySeeking(styleNumber, st);
}

}  // namespace

void ResolveStyleFromTable(uint16_t styleNumber, FilterState *st) {
  // With the step known, the record's bytes mostly stand in a kept page: they
  // are taken from there, with the reader left as the seeks would leave it.
  if (const StyleFields *fields = KeptStyleAlone(styleNumber, st)) {
    ApplyStyleFields(*fields, st);
    return;
  }
  if (const StyleFields *fields = StyleInPlace(styleNumber, st)) {
    ApplyStyleFields(*fields, st);
    return;
  }
  ResolveStyleBySeeking(styleNumber, st);
}

void SetStyledNumberDisplay(uint16_t kind, uint16_t styleNumber, FilterState *st) {
  if (const StyleFields *fields = KeptStyleAlone(styleNumber, st)) {
    SetNumberDisplayFields(kind, *fields, st);
    return;
  }
  SetStyledNumberDisplaySlowly(kind, styleNumber, st);
}

}  // namespace qpw
