/*
 * Builds the baseline settings record and XORs it into a decoded one, so a merged word that
 * decodes to zero comes out as its default and any other value flips bits of that default.
 * DecodeSettings runs the two steps in that order on separate buffers. The defaults therefore act
 * as part of the stored format: changing one changes what existing records decode to.
 */
#include <cstring>
#include <initializer_list>

#include "core/byte_order.h"
#include "graph/settings_decode.h"

namespace qpw {
namespace {

// The face name every default font block carries.
void PutFace(uint8_t *out, size_t fontSpec) {
  // The count of 5 includes the terminating NUL.
  std::memcpy(out + fontSpec + kFontSpecFace, "Helv", 5);
}

void PutFont(uint8_t *out, size_t fontSpec, uint16_t points) {
  PutU16(out, fontSpec + kFontPoints, points);
  PutFace(out, fontSpec);
}

}  // namespace

void BuildDefaultSettings(uint8_t *out) {
  // The caller passes the block LZW expansion has just worked in, so leftovers not cleared here
  // would be XORed into the settings.
  std::memset(out, 0, kStoredSettingsSize);
  PutU16(out, kStoredGraphType, 1);
  PutU16(out, kStoredValueAxis + kAxisManualSwitch, 1);
  PutU16(out, kStoredValueAxis + kAxisAutoFlag, 1);
  PutF64(out, kStoredValueAxis + kAxisStep, 1.0);
  PutFace(out, kStoredValueAxis + kAxisTickFont);
  PutFace(out, kStoredSecondValueAxis + kAxisTickFont);
  PutFont(out, kStoredCategoryAxis + kAxisTickFont, 8);

  for (size_t title : {kStoredMainTitle, kStoredSubTitle, kStoredXTitle, kStoredYTitle}) {
    PutU16(out, title + kAutoPositionFlag, 1);
    PutFont(out, title + kTitleFont, 8);
  }
  // These blocks get a face but keep size 0; the merge covers their words too.
  for (size_t title : kStoredUnreadTitles) {
    PutFace(out, title + kTitleFont);
  }
  PutU16(out, kStoredXTitle + kPositionGivenFlag, 1);
  PutU16(out, kStoredYTitle + kPositionGivenFlag, 1);
  const int16_t mainRect[4] = {55, 12, 55, 12};
  const int16_t subRect[4] = {55, 10, 55, 10};
  for (size_t i = 0; i < 4; ++i) {
    PutU16(out, kStoredMainTitle + kTitleRect + 2 * i, static_cast<uint16_t>(mainRect[i]));
    PutU16(out, kStoredSubTitle + kTitleRect + 2 * i, static_cast<uint16_t>(subRect[i]));
  }

  PutU16(out, kStoredPlot + kPositionGivenFlag, 1);
  PutU16(out, kStoredPlot + kAutoPositionFlag, 1);
  PutU16(out, kStoredLegend + kAutoPositionFlag, 1);
  PutFont(out, kStoredLegend + kLegendFont, 8);
  out[kStoredPieLabelMode] = 2;
  PutFont(out, kStoredMarker + kMarkerFont, 8);

  const uint32_t fills[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  for (size_t i = 0; i < static_cast<size_t>(kMaxSeries); ++i) {
    PutU16(out, kStoredFillPattern + kFillStride * i, 1);
    // The four colours repeat: series 5 takes fills[1], stored at 2524 + 100 = 2624.
    PutU32(out, kStoredFillColour + kFillStride * i, fills[i % 4]);
  }
}

void MergeDefaultSettings(uint8_t *decoded, const uint8_t *defaults) {
  size_t below = 0;
  for (size_t j = 0; j < kStoredSettingsWords; ++j) {
    // The list must ascend, and the test of below stops reads past its third entry.
    if (below < 3 && j == kUnmergedWords[below]) {
      ++below;
      continue;
    }
    // Word 2196 pairs with default 2196, 2198 with 2197, 2206 with 2204 and 2228 with 2225.
    const size_t from = j - below;
    PutU16(decoded, 2 * j,
           static_cast<uint16_t>(GetU16(decoded, 2 * j) ^ GetU16(defaults, 2 * from)));
  }
}

}  // namespace qpw
