// Compressed graph settings for notebook fixtures: the settings of a graph
// stated as values, turned into the body of a settings-data record (730).
//
// The notebook stores a graph's settings as a 4698-byte record XORed word by
// word with a fixed default record and compressed with an LZW variant:
// codes packed most significant bit first, 256 resets the dictionary, 257
// ends the stream, the dictionary grows from 258 and the code width (9 bits
// after a reset) grows as soon as the reader's next free code equals
// 2^width - 1. The encoder resets before the reader's dictionary would pass
// its 4096 entries.
//
//   qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
//   s.graphType = 6;
//   s.mainTitle.text = "Sales";
//   nb.AddGraph({"G", {}, {}, series, qpwb::SettingsDataBody(s)});
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/notebook_builder.h"

namespace qpwb {

constexpr size_t kSettingsRecordSize = 4698;
constexpr uint16_t kLzwReset = 256;
constexpr uint16_t kLzwEnd = 257;

// A placed box: the position-given and automatic-position flags and a
// rectangle (left, top, right, bottom).
struct PlacedBox {
  uint16_t positionGiven = 0;
  uint16_t autoPosition = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

struct TitleSettings {
  PlacedBox box;
  std::string text;  // at most 38 bytes are stored, then a NUL
  uint16_t fontSize = 8;
};

struct SeriesSettings {
  uint16_t fillPattern = 1;
  uint32_t fillColour = 0;  // red in the low byte
  uint16_t lineStyle = 0;
  uint32_t edgeColour = 0;
  uint16_t markerStyle = 0;
};

// The settings fields the library reads, at the defaults of
// DefaultGraphSettings() unless a test changes them.
struct GraphSettings {
  uint16_t graphType = 1;
  uint16_t manualScale = 1;  // value axis: manual-scale switch
  uint16_t autoScale = 1;    // value axis: automatic-scale flag
  double scaleMax = 0.0;
  double scaleMin = 0.0;
  double scaleStep = 1.0;
  uint16_t categoryFontSize = 8;
  TitleSettings mainTitle;
  TitleSettings subTitle;
  TitleSettings xTitle;
  TitleSettings yTitle;
  PlacedBox plot;
  PlacedBox legend;
  uint16_t legendFontSize = 8;
  uint8_t legendPlacement = 0;  // bit 0 set: right of the plot
  uint8_t pieLabelMode = 2;
  uint16_t markerSwitch = 0;
  uint16_t markerFontSize = 8;
  std::array<SeriesSettings, 16> series;
  // Raw 16-bit words stored last, by word index (0..2348), for fields the
  // description does not name.
  std::vector<std::pair<size_t, uint16_t>> words;
};

// The settings of the default record.
GraphSettings DefaultGraphSettings();

// The default record (4698 bytes) the notebook's settings are stored against.
ByteVector DefaultSettingsRecord();

// The settings record (4698 bytes) of `settings`, before the merge with the
// default record.
ByteVector StoredSettingsRecord(const GraphSettings &settings);

// The record the reader decodes for `stored`: each word XORed with the
// default word the reader combines it with (the words 2197, 2205 and 2227 are
// stored as they are, and the default words after each move one place up).
ByteVector DiffFromDefaults(const ByteVector &stored);

// An LZW code stream of `data`: a reset code, the codes, the end code.
ByteVector LzwCompress(const ByteVector &data);

// Packs codes most significant bit first; code i takes widths[i] bits, the
// last byte is filled with zero bits.
ByteVector PackCodes(const std::vector<uint16_t> &codes, const std::vector<int> &widths);

// The body of the settings-data record of `settings`.
ByteVector SettingsDataBody(const GraphSettings &settings);

}  // namespace qpwb
