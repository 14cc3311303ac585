/*
 * Turns graph settings given as values into a compressed byte stream, and offers the stages in
 * between on their own. SettingsDataBody runs the whole path: FacedRecord makes a zeroed record
 * with font names, PutSettings writes the values at fixed offsets, DiffFromDefaults XORs the
 * result with the default record, and LzwCompress packs it. The default record comes from the same
 * two writers, so a setting left at its default becomes zero in the diff. LzwEncoder picks codes
 * and widths and hands them to BitWriter, which PackCodes drives directly with codes chosen by the
 * caller.
 */
#include "builder/graph_settings.h"

#include <cstring>
#include <map>

namespace qpwb {
namespace {

// Offsets in the settings record.
constexpr size_t kGraphType = 2;
// The three axis blocks lie 252 bytes apart. kManualSwitch to kTickFont count from the start of a
// block, so the value axis has its maximum at 8 + 6 = 14.
constexpr size_t kValueAxis = 8;
constexpr size_t kSecondValueAxis = 260;
constexpr size_t kCategoryAxis = 512;
constexpr size_t kManualSwitch = 2;
constexpr size_t kAutoFlag = 4;
constexpr size_t kMaximum = 6;
constexpr size_t kMinimum = 14;
constexpr size_t kStep = 22;
constexpr size_t kTickFont = 112;
constexpr size_t kFace = 4;
// Title blocks lie 142 bytes apart; the two in kUnreadTitles get a font name but no text or box.
constexpr size_t kMainTitle = 1054;
constexpr size_t kSubTitle = 1196;
constexpr size_t kXTitle = 1338;
constexpr size_t kYTitle = 1622;
constexpr size_t kUnreadTitles[2] = {1480, 1764};
constexpr size_t kTitleRect = 8;
constexpr size_t kTitleText = 16;
constexpr size_t kTitleTextChars = 38;
constexpr size_t kTitleFont = 94;
constexpr size_t kPlot = 1952;
constexpr size_t kLegend = 1994;
constexpr size_t kBoxRect = 4;
constexpr size_t kLegendFont = 14;
constexpr size_t kLegendPlacement = 62;
constexpr size_t kPieLabelMode = 2110 + 82;
constexpr size_t kMarker = 2402;
constexpr size_t kMarkerFont = 2;
// The per-series entries repeat every 4 bytes for markers, 20 for fills and 8 for lines and edges.
// Sixteen fills end at 2522 + 320 = 2842, where the line entries begin, so a 17th series would
// overwrite them.
constexpr size_t kMarkerStyle = 2458;
constexpr size_t kFillPattern = 2522;
constexpr size_t kFillColour = 2524;
constexpr size_t kLineStyle = 2842;
constexpr size_t kEdgeColour = 2846;
// Word indexes, unlike the byte offsets above, in ascending order because DiffFromDefaults walks
// them with one cursor.
constexpr size_t kUnmerged[3] = {2197, 2205, 2227};

constexpr uint32_t kDefaultFills[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};

constexpr int kStartWidth = 9;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kTableSize = 4096;

void Put16(ByteVector &r, size_t at, uint32_t v) {
  r[at] = static_cast<uint8_t>(v & 0xFFu);
  r[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFFu);
}

void Put32(ByteVector &r, size_t at, uint32_t v) {
  Put16(r, at, v & 0xFFFFu);
  Put16(r, at + 2, v >> 16);
}

void PutDouble(ByteVector &r, size_t at, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Put32(r, at, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
  Put32(r, at + 4, static_cast<uint32_t>(bits >> 32));
}

uint16_t Get16(const ByteVector &r, size_t at) {
  return static_cast<uint16_t>(r[at] | (r[at + 1] << 8));
}

// `rect` is the distance from the block start to the rectangle: 8 in a title, 4 in the plot and
// legend blocks. Negative coordinates are stored as two's complement.
void PutBox(ByteVector &r, size_t block, size_t rect, const PlacedBox &box) {
  Put16(r, block, box.positionGiven);
  Put16(r, block + 2, box.autoPosition);
  Put16(r, block + rect, static_cast<uint16_t>(box.left));
  Put16(r, block + rect + 2, static_cast<uint16_t>(box.top));
  Put16(r, block + rect + 4, static_cast<uint16_t>(box.right));
  Put16(r, block + rect + 6, static_cast<uint16_t>(box.bottom));
}

// The five bytes copied include the terminating NUL.
void PutFace(ByteVector &r, size_t font) {
  std::memcpy(&r[font + kFace], "Helv", 5);
}

void PutTitle(ByteVector &r, size_t block, const TitleSettings &title) {
  PutBox(r, block, kTitleRect, title.box);
  const size_t n = title.text.size() < kTitleTextChars ? title.text.size() : kTitleTextChars;
  // Clearing 39 bytes first leaves a NUL after the text even when it is cut: of a 40-byte title
  // the first 38 bytes are kept.
  std::memset(&r[block + kTitleText], 0, kTitleTextChars + 1);
  std::memcpy(&r[block + kTitleText], title.text.data(), n);
  Put16(r, block + kTitleFont, title.fontSize);
}

// Writes the fields of `s` over a record that already holds the face names.
void PutSettings(ByteVector &r, const GraphSettings &s) {
  Put16(r, kGraphType, s.graphType);
  Put16(r, kValueAxis + kManualSwitch, s.manualScale);
  Put16(r, kValueAxis + kAutoFlag, s.autoScale);
  PutDouble(r, kValueAxis + kMaximum, s.scaleMax);
  PutDouble(r, kValueAxis + kMinimum, s.scaleMin);
  PutDouble(r, kValueAxis + kStep, s.scaleStep);
  Put16(r, kCategoryAxis + kTickFont, s.categoryFontSize);
  PutTitle(r, kMainTitle, s.mainTitle);
  PutTitle(r, kSubTitle, s.subTitle);
  PutTitle(r, kXTitle, s.xTitle);
  PutTitle(r, kYTitle, s.yTitle);
  PutBox(r, kPlot, kBoxRect, s.plot);
  PutBox(r, kLegend, kBoxRect, s.legend);
  Put16(r, kLegend + kLegendFont, s.legendFontSize);
  r[kLegend + kLegendPlacement] = s.legendPlacement;
  r[kPieLabelMode] = s.pieLabelMode;
  Put16(r, kMarker, s.markerSwitch);
  Put16(r, kMarker + kMarkerFont, s.markerFontSize);
  for (size_t i = 0; i < s.series.size(); ++i) {
    const SeriesSettings &series = s.series[i];
    Put16(r, kMarkerStyle + 4 * i, series.markerStyle);
    Put16(r, kFillPattern + 20 * i, series.fillPattern);
    Put32(r, kFillColour + 20 * i, series.fillColour);
    Put16(r, kLineStyle + 8 * i, series.lineStyle);
    Put32(r, kEdgeColour + 8 * i, series.edgeColour);
  }
  // Raw words go last so that they can override a named field: index 1 is byte 2, the graph type.
  for (const auto &word : s.words) {
    Put16(r, 2 * word.first, word.second);
  }
}

ByteVector FacedRecord() {
  ByteVector r(kSettingsRecordSize, 0);
  for (size_t axis : {kValueAxis, kSecondValueAxis, kCategoryAxis}) {
    PutFace(r, axis + kTickFont);
  }
  for (size_t title :
       {kMainTitle, kSubTitle, kXTitle, kYTitle, kUnreadTitles[0], kUnreadTitles[1]}) {
    PutFace(r, title + kTitleFont);
  }
  PutFace(r, kLegend + kLegendFont);
  PutFace(r, kMarker + kMarkerFont);
  return r;
}

// Appends codes most significant bit first.
struct BitWriter {
  ByteVector bytes;
  uint32_t pending = 0;  // bits not yet written, in the low `count` bits
  int count = 0;

  // `code` must fit in `width` bits, or its high bits would be ORed into those still pending. At
  // most 7 bits stay behind between calls. Example: 256 in 9 bits writes 0x80 and keeps one 0 bit;
  // 65 in 9 bits then writes 0x10 and keeps the two bits 01.
  void Put(uint32_t code, int width) {
    pending = (pending << width) | code;
    count += width;
    while (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<uint8_t>((pending >> count) & 0xFFu));
    }
    pending &= (1u << count) - 1u;
  }

  // Pads the last partial byte with zeros on the right: pending bits 01 become 0x40.
  ByteVector Finish() {
    if (count > 0) {
      bytes.push_back(static_cast<uint8_t>((pending << (8 - count)) & 0xFFu));
      count = 0;
    }
    return bytes;
  }
};

// The encoder, tracking the reader's dictionary: the reader adds an entry for
// every code but the first after a reset, one step behind the encoder, and
// widens its codes after the entry that makes its next free code 2^width - 1.
class LzwEncoder {
 public:
  // Greedy matching: `current` is the code of the longest known string so far, and it is sent only
  // when the next byte makes a string not yet in the table. That byte then starts the next string.
  // A single byte 65 gives the codes 256, 65, 257.
  ByteVector Compress(const ByteVector &data) {
    Emit(kLzwReset);
    Restart();
    if (data.empty()) {
      Emit(kLzwEnd);
      return out_.Finish();
    }
    uint32_t current = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
      const uint32_t key = (current << 8) | data[i];
      const auto found = table_.find(key);
      if (found != table_.end()) {
        current = found->second;
        continue;
      }
      EmitString(current, key);
      current = data[i];
    }
    EmitString(current, kNoEntry);
    Emit(kLzwEnd);
    return out_.Finish();
  }

 private:
  // Cannot clash with a real key: codes stay below 4096, so keys stay below 2^20.
  static constexpr uint32_t kNoEntry = UINT32_MAX;

  void Emit(uint32_t code) { out_.Put(code, width_); }

  void Restart() {
    table_.clear();
    width_ = kStartWidth;
    codesSinceReset_ = 0;
    readerNextFree_ = kFirstFree;
  }

  // Sends the code of a string and records `key` (that string and the byte
  // that ended it) as the encoder's next entry.
  void EmitString(uint32_t code, uint32_t key) {
    Emit(code);
    if (++codesSinceReset_ >= 2) {
      ++readerNextFree_;
      // After n codes the reader's next free code is 257 + n. It reaches 511 at n = 254, so the
      // 255th code is the first of 10 bits.
      if (readerNextFree_ == (1u << width_) - 1u) {
        ++width_;
      }
    }
    // The reader's next entry would be its 4097th: start a new dictionary.
    if (readerNextFree_ == kTableSize) {
      // The reset still goes out at the old width; Restart returns to 9 bits only for the codes
      // after it. `key` is dropped, as the new dictionary starts empty.
      Emit(kLzwReset);
      Restart();
      return;
    }
    if (key != kNoEntry) {
      const uint32_t next = kFirstFree + static_cast<uint32_t>(table_.size());
      table_.emplace(key, next);
    }
  }

  BitWriter out_;
  std::map<uint32_t, uint32_t> table_;  // (prefix code << 8 | byte) -> code
  int width_ = kStartWidth;
  uint32_t codesSinceReset_ = 0;
  uint32_t readerNextFree_ = kFirstFree;
};

}  // namespace

GraphSettings DefaultGraphSettings() {
  GraphSettings s;
  s.mainTitle.box = PlacedBox{0, 1, 55, 12, 55, 12};
  s.subTitle.box = PlacedBox{0, 1, 55, 10, 55, 10};
  s.xTitle.box = PlacedBox{1, 1, 0, 0, 0, 0};
  s.yTitle.box = PlacedBox{1, 1, 0, 0, 0, 0};
  s.plot = PlacedBox{1, 1, 0, 0, 0, 0};
  s.legend = PlacedBox{0, 1, 0, 0, 0, 0};
  // The four fills repeat, so series 4 has the colour of series 0.
  for (size_t i = 0; i < s.series.size(); ++i) {
    s.series[i].fillColour = kDefaultFills[i % 4];
  }
  return s;
}

ByteVector DefaultSettingsRecord() {
  ByteVector r = FacedRecord();
  PutSettings(r, DefaultGraphSettings());
  return r;
}

ByteVector StoredSettingsRecord(const GraphSettings &settings) {
  ByteVector r = FacedRecord();
  PutSettings(r, settings);
  return r;
}

// `stored` must hold a full record. `below` counts the unmerged words passed, so word 2198 pairs
// with default word 2197 and words after 2227 pair with the one three places lower. A graph type
// of 6 against the default 1 gives 6 ^ 1 = 7. The default words do not depend on `stored`, so
// applying the function twice gives the input back.
ByteVector DiffFromDefaults(const ByteVector &stored) {
  const ByteVector defaults = DefaultSettingsRecord();
  ByteVector decoded = stored;
  size_t below = 0;
  for (size_t j = 0; j < kSettingsRecordSize / 2; ++j) {
    if (below < 3 && j == kUnmerged[below]) {
      ++below;
      continue;
    }
    Put16(decoded, 2 * j,
          static_cast<uint16_t>(Get16(stored, 2 * j) ^ Get16(defaults, 2 * (j - below))));
  }
  return decoded;
}

ByteVector LzwCompress(const ByteVector &data) {
  // Each call needs a fresh encoder, since the output bytes build up inside it.
  return LzwEncoder().Compress(data);
}

// `widths` needs an entry for each code. Nothing is added or adjusted, so reset and end codes must
// be in the list.
ByteVector PackCodes(const std::vector<uint16_t> &codes, const std::vector<int> &widths) {
  BitWriter out;
  for (size_t i = 0; i < codes.size(); ++i) {
    out.Put(codes[i], widths[i]);
  }
  return out.Finish();
}

ByteVector SettingsDataBody(const GraphSettings &settings) {
  return LzwCompress(DiffFromDefaults(StoredSettingsRecord(settings)));
}

}  // namespace qpwb
