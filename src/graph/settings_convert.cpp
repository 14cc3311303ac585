/*
 * Reads the stored settings block at fixed offsets and fills ConvertedSettings, the form that
 * ApplySettings works from. Values are copied without range checks; choosing between stored and
 * automatic places is left to the applying step. Flag words are reduced to single bits, because
 * that step tests bits and not whole words.
 */
#include "core/byte_order.h"
#include "graph/settings_apply.h"

namespace qpw {
namespace {

// The order must match the title indexes, since entry t fills titles[t], which is later read by
// kMainTitle, kSubTitle and so on.
constexpr size_t kStoredTitles[kTitleCount] = {kStoredMainTitle, kStoredSubTitle, kStoredXTitle,
                                               kStoredYTitle};

// Four consecutive words: left, top, right, bottom. The casts make them signed, so 0xFFFF is read
// as -1.
Rect16 StoredRect(const uint8_t *stored, size_t offset) {
  return Rect16{static_cast<int16_t>(GetU16(stored, offset)),
                static_cast<int16_t>(GetU16(stored, offset + 2)),
                static_cast<int16_t>(GetU16(stored, offset + 4)),
                static_cast<int16_t>(GetU16(stored, offset + 6))};
}

// Bit 0: the position-given flag is set; bit 1: the automatic-position flag.
uint16_t PlacementFlags(const uint8_t *stored, size_t block) {
  // `block` is the offset of a title, plot or legend block; the two flags lie at the same distance
  // from the start of each.
  uint16_t flags = 0;
  if (GetU16(stored, block + kPositionGivenFlag) != 0) {
    flags |= kFlagPositionGiven;
  }
  if (GetU16(stored, block + kAutoPositionFlag) != 0) {
    flags |= kFlagAutoPosition;
  }
  return flags;
}

}  // namespace

void ConvertSettings(ConvertedSettings *converted, const uint8_t *stored) {
  converted->graphType = GetU16(stored, kStoredGraphType);
  // Any nonzero word counts as set. A stored 2 becomes 1, which the later test of bit 0 would
  // otherwise miss.
  converted->scaleFlags = GetU16(stored, kStoredValueAxis + kAxisManualSwitch) != 0 ? 1 : 0;
  converted->scaleMaximum = GetF64(stored, kStoredValueAxis + kAxisMaximum);
  converted->scaleMinimum = GetF64(stored, kStoredValueAxis + kAxisMinimum);
  converted->scaleStep = GetF64(stored, kStoredValueAxis + kAxisStep);
  converted->autoScaleFlags = GetU16(stored, kStoredValueAxis + kAxisAutoFlag) != 0 ? 1 : 0;
  converted->categoryFontSize = GetU16(stored, kStoredCategoryAxis + kAxisTickFont + kFontPoints);

  for (int t = 0; t < kTitleCount; ++t) {
    const size_t block = kStoredTitles[t];
    ConvertedTitle &title = converted->titles[t];
    title.rect = StoredRect(stored, block + kTitleRect);
    title.flags = PlacementFlags(stored, block);
    size_t n = 0;
    // The stored text may fill its whole field without a NUL, so the size bounds the loop. The
    // copy then needs one byte more than the field for its own NUL.
    while (n < kStoredTitleTextSize && stored[block + kTitleText + n] != 0) {
      title.text[n] = static_cast<char>(stored[block + kTitleText + n]);
      ++n;
    }
    title.text[n] = '\0';
    title.fontSize = GetU16(stored, block + kTitleFont + kFontPoints);
  }

  converted->pieLabelMode = stored[kStoredPieLabelMode];
  converted->plotRect = StoredRect(stored, kStoredPlot + kPlotRect);
  converted->plotFlags = PlacementFlags(stored, kStoredPlot);
  converted->legendRect = StoredRect(stored, kStoredLegend + kLegendRect);
  converted->legendFlags = PlacementFlags(stored, kStoredLegend);
  // Only the lowest bit counts: 0 puts an automatic legend below the plot, 1 to its right.
  converted->legendPlacement = static_cast<uint8_t>(stored[kStoredLegend + kLegendPlacement] & 1u);
  converted->legendFontSize = GetU16(stored, kStoredLegend + kLegendFont + kFontPoints);
  converted->markerSwitch = GetU16(stored, kStoredMarker + kMarkerSwitch);
  converted->markerFontSize = GetU16(stored, kStoredMarker + kMarkerFont + kFontPoints);

  // The series fields come from three interleaved tables: fill pattern and colour share one
  // stride, line style and edge colour another, and marker style has its own. Series 2 has its
  // pattern at kStoredFillPattern + 2 * kFillStride.
  for (size_t i = 0; i < static_cast<size_t>(kMaxSeries); ++i) {
    ConvertedSeries &series = converted->series[i];
    series.fillPattern = GetU16(stored, kStoredFillPattern + kFillStride * i);
    series.fillColour = GetU32(stored, kStoredFillColour + kFillStride * i);
    series.lineStyle = static_cast<uint8_t>(GetU16(stored, kStoredLineStyle + kLineStride * i));
    series.edgeColour = GetU32(stored, kStoredEdgeColour + kLineStride * i);
    series.markerStyle = GetU16(stored, kStoredMarkerStyle + kMarkerStyleStride * i);
  }
}

}  // namespace qpw
