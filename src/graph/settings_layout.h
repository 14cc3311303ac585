// The two records of a graph's settings. StoredSettings is the notebook's own
// 4698-byte record (decoded and merged with DefaultSettings); only the fields
// named here reach the section state. ConvertedSettings is the library's
// record of those fields, 2482 bytes taken zero-filled from the platform layer
// for the handling of one graph-settings record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// StoredSettings: byte offsets from the start of the record, little-endian.
constexpr size_t kStoredSettingsSize = 4698;
constexpr size_t kStoredSettingsWords = kStoredSettingsSize / 2;
constexpr size_t kStoredGraphType = 2;  // u16, low 7 bits used

// AxisSettings blocks: the value axis at 8, the category axis at 512; the
// second value axis at 260 is not read.
constexpr size_t kStoredValueAxis = 8;
constexpr size_t kStoredSecondValueAxis = 260;
constexpr size_t kStoredCategoryAxis = 512;
constexpr size_t kAxisManualSwitch = 2;  // u16
constexpr size_t kAxisAutoFlag = 4;      // u16
constexpr size_t kAxisMaximum = 6;       // f64
constexpr size_t kAxisMinimum = 14;      // f64
constexpr size_t kAxisStep = 22;         // f64
constexpr size_t kAxisTickFont = 112;    // FontSpec

// A FontSpec: u16 size in points, u16 style bits, char[32] face name.
constexpr size_t kFontPoints = 0;  // u16
constexpr size_t kFontSpecFace = 4;

// TitleSettings blocks, 142 bytes each.
constexpr size_t kStoredMainTitle = 1054;
constexpr size_t kStoredSubTitle = 1196;
constexpr size_t kStoredXTitle = 1338;
constexpr size_t kStoredYTitle = 1622;
constexpr size_t kStoredUnreadTitles[2] = {1480, 1764};
constexpr size_t kPositionGivenFlag = 0;  // u16; also in the plot and legend blocks
constexpr size_t kAutoPositionFlag = 2;   // u16; also in the plot and legend blocks
constexpr size_t kTitleRect = 8;          // 4 x i16: left, top, right, bottom
constexpr size_t kTitleText = 16;         // char[39], NUL-terminated
constexpr size_t kTitleFont = 94;         // FontSpec
constexpr size_t kStoredTitleTextSize = 39;

constexpr size_t kStoredPlot = 1952;
constexpr size_t kPlotRect = 4;  // 4 x i16

constexpr size_t kStoredLegend = 1994;
constexpr size_t kLegendRect = 4;        // 4 x i16
constexpr size_t kLegendFont = 14;       // FontSpec
constexpr size_t kLegendPlacement = 62;  // u8: bit 0 set = right of the plot

constexpr size_t kStoredPieLabelMode = 2110 + 82;  // u8

constexpr size_t kStoredMarker = 2402;
constexpr size_t kMarkerSwitch = 0;  // u16
constexpr size_t kMarkerFont = 2;    // FontSpec

// Per series i = 0..15: base + stride x i.
constexpr size_t kStoredMarkerStyle = 2458;  // u16, stride 4
constexpr size_t kMarkerStyleStride = 4;
constexpr size_t kStoredFillPattern = 2522;  // u16, stride 20
constexpr size_t kStoredFillColour = 2524;   // u32, stride 20
constexpr size_t kFillStride = 20;
constexpr size_t kStoredLineStyle = 2842;   // u16 (low byte used), stride 8
constexpr size_t kStoredEdgeColour = 2846;  // u32, stride 8
constexpr size_t kLineStride = 8;

// The words of the decoded record that are kept as decoded by the merge with
// DefaultSettings; the default words after each of them move one place up.
constexpr size_t kUnmergedWords[3] = {2197, 2205, 2227};

// ConvertedSettings, in the record's order.
enum : uint16_t { kFlagPositionGiven = 1, kFlagAutoPosition = 2 };

#pragma pack(push, 2)
struct ConvertedTitle {
  Rect16 rect;
  uint16_t flags;  // kFlagPositionGiven, kFlagAutoPosition
  char text[kTitleTextSize];
  uint16_t fontSize;
};

struct ConvertedSeries {
  uint16_t fillPattern;
  uint32_t fillColour;
  uint8_t lineStyle;
  uint32_t edgeColour;
  uint16_t markerStyle;
};

enum { kMainTitle = 0, kSubTitle = 1, kXTitle = 2, kYTitle = 3, kTitleCount = 4 };

struct ConvertedSettings {
  uint32_t graphType;
  uint16_t scaleFlags;  // bit 0: the manual-scale switch
  double scaleMaximum;
  double scaleMinimum;
  double scaleStep;
  uint16_t autoScaleFlags;  // bit 0: the automatic-scale flag
  uint16_t categoryFontSize;
  ConvertedTitle titles[kTitleCount];
  uint8_t pieLabelMode;
  Rect16 plotRect;
  uint16_t plotFlags;
  Rect16 legendRect;
  uint16_t legendFlags;
  uint8_t legendPlacement;  // bit 0 only
  uint16_t legendFontSize;
  uint16_t markerSwitch;
  uint16_t markerFontSize;
  ConvertedSeries series[kMaxSeries];
};
#pragma pack(pop)

constexpr size_t kConvertedSettingsSize = 2482;
static_assert(sizeof(ConvertedSettings) <= kConvertedSettingsSize,
              "the converted settings fit their 2482 bytes");

}  // namespace qpw
