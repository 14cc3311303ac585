// Drivers of the library's parts that read hostile bytes on their own.
#include <cstring>
#include <memory>

#include "core/filter_state.h"
#include "fuzz/harness.h"
#include "fuzz/host_checks.h"
#include "graph/lzw_decode.h"
#include "graph/settings_apply.h"
#include "graph/settings_decode.h"
#include "host/file/memory_file.h"
#include "input/local_file.h"
#include "notebook/custom_format.h"
#include "qpwfilter.h"

namespace qpwfuzz {
namespace {

// Reads past the end of the file that an analysis may make before it sees the
// end: the second byte of the format id and the character that reads as NUL.
constexpr uint32_t kReadsPastEnd = 2;

bool KnownDisplayType(uint16_t type) {
  return type == 0 || type == QPW_DISPLAY_CURRENCY || type == QPW_DISPLAY_PERCENT ||
         type == QPW_DISPLAY_SCIENTIFIC || type == QPW_DISPLAY_CUSTOM_DATE_TIME;
}

// Analyses the record body at the reader's position and checks where it stops.
void AnalyseOne(const uint8_t *data, size_t size, FilterState *st) {
  const uint32_t start = qpw::LocalTell(st->file);
  const uint16_t count = st->customFormatCount;
  Expect(qpw::AnalyseCustomFormat(st) == 0, "a format is analysed while fewer than 16 are");
  Expect(st->customFormatCount == count + 1, "an analysed format is appended");
  const qpw::CustomFormat &format = st->customFormats[count];
  Expect(KnownDisplayType(format.displayType), "a custom format's display type is 0-3 or 5");
  const uint32_t end = qpw::LocalTell(st->file);
  const size_t textStart = static_cast<size_t>(start) + 2;
  const void *nul = textStart < size ? std::memchr(data + textStart, 0, size - textStart) : nullptr;
  if (nul != nullptr) {
    const size_t after = static_cast<size_t>(static_cast<const uint8_t *>(nul) - data) + 1;
    Expect(end == after, "the analysis reads exactly through the format's NUL");
  } else {
    Expect(end > size && end <= size + kReadsPastEnd, "the analysis stops at the end of the file");
  }
}

// The body the settings record source hands out (the decode runs without a
// state block, so the source is handed none).
const uint8_t *g_settingsBody = nullptr;
uint16_t g_settingsLength = 0;

int32_t FuzzSettingsSource(uint16_t *length, const uint8_t **body, FilterState *) {
  *length = g_settingsLength;
  *body = g_settingsBody;
  return 0;
}

void ExpectTitleEnds(const qpw::TextBlock &block) {
  Expect(std::memchr(block.text, 0, sizeof block.text) != nullptr,
         "a title text ends within its block");
}

}  // namespace

void FuzzCustomFormats(const uint8_t *data, size_t size) {
  FilterState *st = PxAllocProc();
  if (st == nullptr) {
    return;
  }
  qpwhost::MemoryFile host = qpwhost::MakeMemoryFile(data, size);
  LocalFile *file = nullptr;
  PxLocalUp(&host.host, &file, st);
  if (file == nullptr) {
    PxFreeProc(st);
    return;
  }
  st->file = file;
  qpw::FillPosCodes(st);
  while (qpw::LocalTell(file) < size) {
    if (st->customFormatCount == qpw::kMaxCustomFormats) {
      const uint32_t before = qpw::LocalTell(file);
      Expect(qpw::AnalyseCustomFormat(st) == 1, "a seventeenth format is refused");
      Expect(qpw::LocalTell(file) == before, "a refused format is not read");
      st->customFormatCount = 0;
    }
    AnalyseOne(data, size, st);
  }
  HostFile *back = nullptr;
  PxLocalDown(file, &back, st);
  PxFreeProc(st);
}

void FuzzSettings(const uint8_t *data, size_t size) {
  // The expansion alone, over the whole input, into exactly the record's size.
  auto work = std::make_unique<qpw::LzwWork>();
  auto out = std::make_unique<uint8_t[]>(qpw::kStoredSettingsSize);
  qpw::LzwBitReader reader{};
  const auto length = static_cast<uint32_t>(size < UINT32_MAX ? size : UINT32_MAX);
  const uint32_t written =
      qpw::LzwExpand(data, length, out.get(), work.get(), qpw::kStoredSettingsSize, &reader);
  Expect(written <= qpw::kStoredSettingsSize, "the expansion keeps to its limit");

  // The whole decode of a settings-data record holding as much of the input as
  // the record's buffer keeps, then its application to a graph section.
  const size_t kept = size < qpw::kSettingsInBufSize ? size : qpw::kSettingsInBufSize;
  auto body = std::make_unique<uint8_t[]>(kept == 0 ? 1 : kept);
  if (kept != 0) {
    std::memcpy(body.get(), data, kept);
  }
  g_settingsBody = body.get();
  g_settingsLength = static_cast<uint16_t>(kept);
  auto converted = std::make_unique<qpw::ConvertedSettings>();
  Expect(qpw::DecodeSettings(converted.get(), FuzzSettingsSource, nullptr) == 0,
         "the decode returns 0");
  g_settingsBody = nullptr;
  FilterState *st = PxAllocProc();
  if (st == nullptr) {
    return;
  }
  qpw::ApplySettings(converted.get(), st);
  const qpw::GraphSection &graph = st->section.graph;
  ExpectTitleEnds(graph.mainTitle);
  ExpectTitleEnds(graph.subTitle);
  ExpectTitleEnds(graph.xTitle);
  ExpectTitleEnds(graph.yTitle);
  PxFreeProc(st);
}

}  // namespace qpwfuzz
