#include "graph/settings_decode.h"

#include <cstring>

#include "core/platform_memory.h"
#include "graph/lzw_decode.h"
#include "graph/settings_apply.h"
#include "input/local_file.h"
#include "input/record_skip.h"
#include "notebook/record_types.h"

namespace qpw {

int32_t ReadSettingsRecord(uint16_t *length, const uint8_t **body, FilterState *st) {
  LocalFile *file = st->file;
  const uint16_t type = LocalGetWord(file);
  uint16_t bodyLength = LocalGetWord(file);
  if (type == kRecFixedLength) {
    bodyLength = kFixedLengthBody;
  }
  const uint16_t kept = bodyLength < kSettingsInBufSize ? bodyLength : kSettingsInBufSize;
  uint16_t read = 0;
  while (read < kept) {
    const uint16_t byte = LocalGetByte(file);
    if (byte == kEndOfFile) {
      // Every byte from here on reads as the end of the file: its low byte is
      // kept without asking the host for each one.
      std::memset(st->settingsInBuf + read, 0xFF, kept - read);
      ++read;
      break;
    }
    st->settingsInBuf[read++] = static_cast<uint8_t>(byte);
  }
  SkipRestOfBody(bodyLength, read, file);
  *length = kept;
  *body = st->settingsInBuf;
  return static_cast<int32_t>(type) - kRecSettingsData;
}

int16_t DecodeSettings(ConvertedSettings *converted, SettingsRecordSource source, FilterState *st) {
  uint16_t length = 0;
  const uint8_t *body = nullptr;
  if (source(&length, &body, st) != 0) {
    return 0;
  }
  auto *work = static_cast<LzwWork *>(PlatformAlloc(kLzwWorkSize));
  if (work == nullptr) {
    return 0;
  }
  uint8_t decoded[kStoredSettingsSize] = {};
  LzwBitReader reader{};
  LzwExpand(body, length, decoded, work, kStoredSettingsSize, &reader);
  // The expansion is finished: the working block holds the defaults now.
  auto *defaults = reinterpret_cast<uint8_t *>(work);
  BuildDefaultSettings(defaults);
  MergeDefaultSettings(decoded, defaults);
  ConvertSettings(converted, decoded);
  PlatformFree(work);
  return 0;
}

}  // namespace qpw
