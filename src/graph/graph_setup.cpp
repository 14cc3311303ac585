#include <cstring>

#include "core/byte_order.h"
#include "core/platform_memory.h"
#include "core/routines.h"
#include "graph/axis_scale.h"
#include "graph/drawing_frame.h"
#include "graph/graph_section.h"
#include "graph/number_text.h"
#include "graph/settings_apply.h"
#include "graph/settings_decode.h"
#include "input/local_file.h"
#include "notebook/record_types.h"

namespace qpw {
namespace {

constexpr int32_t kRangeBodySize = 10;
constexpr int32_t kMaxCategories = 64;

// What a graph without a settings record is drawn with.
constexpr ConvertedSettings kZeroSettings{};

// A cell range as records 703, 705 and 710 hold it.
struct CellRange {
  uint8_t firstCol;
  uint8_t firstSheet;
  uint16_t firstRow;
  uint8_t lastCol;
  uint8_t lastSheet;
  uint16_t lastRow;
};

CellRange ReadRange(LocalFile *file) {
  CellRange range{};
  LocalGetWord(file);
  range.firstCol = static_cast<uint8_t>(LocalGetByte(file));
  range.firstSheet = static_cast<uint8_t>(LocalGetByte(file));
  range.firstRow = LocalGetWord(file);
  range.lastCol = static_cast<uint8_t>(LocalGetByte(file));
  range.lastSheet = static_cast<uint8_t>(LocalGetByte(file));
  range.lastRow = LocalGetWord(file);
  return range;
}

// Copies up to `count` body bytes into `out`; the number copied.
int32_t ReadBody(LocalFile *file, char *out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    out[i] = static_cast<char>(LocalGetByte(file));
  }
  return count;
}

// Where the set-up stands in the definition.
struct SetUpCursor {
  int series;        // the current series index, 0..15
  bool settingsMet;  // a settings record was decoded and applied
};

void StartSection(FilterState *st) {
  GraphSection &g = st->section.graph;
  g.seriesCount = 0;
  g.categoryCount = 1;
  g.legendTextMax = 0;
  g.valueSpan = 0;
  g.autoScale = 0;
  g.threeD = 0;
  g.graphType = 0;
  g.linesOff = 0;
  g.scaleExp = 0;
  g.axisMax = 0;
  g.axisMin = 0;
  g.tickStep = 0;
  g.dataMax = 0.0;
  g.dataMin = 0.0;
  for (int i = 0; i < kMaxSeries; ++i) {
    SeriesRec &series = g.series[i];
    series.seriesMax = 0.0;
    series.seriesMin = 0.0;
    series.totalCount = 0;
    series.totalValue = 0.0;
    g.legendLabels[i][0] = '\0';
  }
  ResetFrame(st);
  g.dataFirstCol = 255;
  g.dataFirstRow = 32000;
  g.dataLastCol = 0;
  g.dataLastRow = 0;
}

void SetSeriesRange(const CellRange &range, int index, GraphSection &g) {
  SeriesRec &series = g.series[index];
  series.rangeFirstRow = range.firstRow;
  series.rangeFirstCol = range.firstCol;
  series.rangeSheet = range.firstSheet;
  series.rangeLastRow = range.lastRow;
  series.rangeLastCol = range.lastCol;
  series.rangeLastSheet = range.lastSheet;
  // The number of cells in signed 16-bit arithmetic.
  const auto columns = static_cast<int16_t>(range.lastCol - range.firstCol + 1);
  const auto countCells = [&series, columns]() {
    const auto rows = static_cast<int16_t>(series.rangeLastRow - series.rangeFirstRow + 1);
    return static_cast<int16_t>(rows * columns);
  };
  int16_t cells = countCells();
  if (cells > g.categoryCount) {
    // More than 64 cells needs a non-zero column count (with 0 columns the
    // range holds 0 cells), so the division is safe.
    if (cells > kMaxCategories) {
      series.rangeLastRow = static_cast<uint16_t>(series.rangeFirstRow + 16 / columns);
      cells = countCells();
    }
    const int16_t kept = cells < kMaxCategories ? cells : static_cast<int16_t>(kMaxCategories);
    if (kept > g.categoryCount) {
      g.categoryCount = kept;
    }
  }
  if (range.firstCol < g.dataFirstCol) {
    g.dataFirstCol = range.firstCol;
  }
  if (static_cast<int16_t>(range.firstRow) < g.dataFirstRow) {
    g.dataFirstRow = static_cast<int16_t>(range.firstRow);
  }
  if (range.lastCol > g.dataLastCol) {
    g.dataLastCol = range.lastCol;
  }
  if (static_cast<int16_t>(series.rangeLastRow) > g.dataLastRow) {
    g.dataLastRow = static_cast<int16_t>(series.rangeLastRow);
  }
}

// Decodes and applies the settings record that follows a graph-settings
// record. Without memory for the converted settings the record counts as
// absent: the settings-data record is then stepped over like any other.
bool HandleSettings(FilterState *st) {
  auto *converted = static_cast<ConvertedSettings *>(PlatformAlloc(kConvertedSettingsSize));
  if (converted == nullptr) {
    return false;
  }
  DecodeSettings(converted, ReadSettingsRecord, st);
  ApplySettings(converted, st);
  PlatformFree(converted);
  return true;
}

// Handles one record of the definition whose header has been read; the
// number of body bytes consumed, or -1 when nothing is to be skipped.
int32_t HandleRecord(uint16_t type, uint16_t length, SetUpCursor &cursor, FilterState *st) {
  LocalFile *file = st->file;
  GraphSection &g = st->section.graph;
  switch (type) {
    case kRecGraphName: {
      const int32_t n = length < kGraphNameSize - 1 ? length : kGraphNameSize - 1;
      return ReadBody(file, g.graphName, n);
    }
    case kRecCategoryLabels:
    case kRecLegendLabels: {
      if (length < kRangeBodySize) {
        return 0;
      }
      const CellRange range = ReadRange(file);
      if (type == kRecCategoryLabels) {
        FillLabelTexts(range.firstRow, range.firstCol, range.lastRow, range.lastCol,
                       range.firstSheet, kCategoryLabelCount, g.categoryLabels, st);
      } else {
        FillLabelTexts(range.firstRow, range.firstCol, range.lastRow, range.lastCol,
                       range.firstSheet, kLegendLabelCount, g.legendLabels, st);
      }
      return kRangeBodySize;
    }
    case kRecSeriesCount: {
      const auto count = static_cast<int16_t>(LocalGetWord(file));
      g.seriesCount = count > kMaxSeries ? static_cast<int16_t>(kMaxSeries) : count;
      return 2;
    }
    case kRecNextSeries:
      // Series after the 16th all land on the last one.
      if (++cursor.series == kMaxSeries) {
        cursor.series = kMaxSeries - 1;
      }
      return -1;
    case kRecSeriesRange:
      SetSeriesRange(ReadRange(file), cursor.series, g);
      return kRangeBodySize;
    case kRecLegendText: {
      char *entry = g.legendLabels[cursor.series];
      const int32_t n = ReadBody(file, entry, length < kLabelChars ? length : kLabelChars);
      entry[n] = '\0';
      if (length != 0 && g.legendTextMax < static_cast<int16_t>(length)) {
        g.legendTextMax = static_cast<int16_t>(length);
      }
      return n;
    }
    case kRecGraphSettings:
      if (HandleSettings(st)) {
        cursor.settingsMet = true;
      }
      return -1;
    case kRecFixedLength:
      LocalSeek(file, kFixedLengthBody, kSeekCurrent);
      return -1;
    default:
      return 0;
  }
}

// Reads the definition's records up to the graph-end record, the graph-name
// record that starts the next definition, or the end of the file. Every
// record moves the reader on by at least its header. (A definition that lacks
// its graph-end record would otherwise read on through every later
// definition, and a notebook of many such definitions would take time that
// grows with the square of its size.)
//
// A definition without settings gets the all-zero settings when its records
// end, so that it draws with its own (empty) titles, the default plot area,
// black series and an automatic scale, not with what the previous graph left.
void ReadDefinition(FilterState *st) {
  LocalFile *file = st->file;
  SetUpCursor cursor{0, false};
  for (bool first = true;; first = false) {
    const uint16_t type = LocalGetWord(file);
    const uint16_t length = LocalGetWord(file);
    if (type == kRecEof || type == kRecGraphEnd || (type == kRecGraphName && !first)) {
      if (!cursor.settingsMet) {
        ApplySettings(&kZeroSettings, st);
      }
      return;
    }
    const int32_t consumed = HandleRecord(type, length, cursor, st);
    // What a short record's reads took beyond its end is stepped back over.
    if (consumed >= 0 && consumed != length) {
      LocalSeek(file, length - consumed, kSeekCurrent);
    }
  }
}

void PrimeFont(FilterState *st) {
  uint8_t *font = st->fontRec;
  PutU16(font, QPW_LOGFONT_HEIGHT, 300);
  PutU16(font, QPW_LOGFONT_WIDTH, 0);
  PutU16(font, QPW_LOGFONT_WEIGHT, 400);
  font[QPW_LOGFONT_STRIKE_OUT] = 0;
  font[QPW_LOGFONT_CHAR_SET] = 0;
  font[QPW_LOGFONT_OUT_PRECISION] = 0;
  font[QPW_LOGFONT_CLIP_PRECISION] = 0;
  font[QPW_LOGFONT_QUALITY] = 0;
  font[QPW_LOGFONT_PITCH_AND_FAMILY] = 16;
  std::memset(font + QPW_LOGFONT_FACE_NAME, 0, QPW_LOGFONT_FACE_SIZE);
  std::memcpy(font + QPW_LOGFONT_FACE_NAME, "Arial", 5);
}

// Widens the legend to its longest text and grows the frame to hold it, moved
// right by one category slot; the legend itself keeps its place.
void FitLegend(FilterState *st) {
  GraphSection &g = st->section.graph;
  // Only texts count: an empty entry leaves the -1 of a stored legend box.
  for (const char *label : g.legendLabels) {
    const int16_t n = LabelLength(label);
    if (n != 0 && n > g.legendTextMax) {
      g.legendTextMax = n;
    }
  }
  if (g.legendTextMax == 0 || g.legendRect.top >= g.plotRect.bottom) {
    return;
  }
  Rect16 &legend = g.legendRect;
  legend.right =
      static_cast<int16_t>(legend.left + (g.legendTextHeight * (g.legendTextMax + 1)) / 2);
  const int32_t slot = (g.plotRect.right - g.plotRect.left) / g.categoryCount;
  const Rect16 moved{static_cast<int16_t>(legend.left + slot), legend.top,
                     static_cast<int16_t>(legend.right + slot), legend.bottom};
  ExtendFrame(moved, st);
}

}  // namespace

int16_t SetUpGraph(FilterState *st) {
  SaveData &save = st->save;
  GraphSection &g = st->section.graph;
  // graphIndex and graphCount come back from the host with SaveData: only an
  // index inside the list has a definition to read.
  const int32_t index = save.graphIndex;
  const bool listed = st->graphPosList != nullptr && index >= 0 && index < save.graphCount &&
                      static_cast<uint32_t>(index) < st->graphPosCapacity;
  if (listed) {
    LocalSeek(st->file, static_cast<int32_t>(st->graphPosList[index]), kSeekSet);
  }
  save.graphIndex = static_cast<int16_t>(save.graphIndex + 1);
  StartSection(st);
  if (listed) {
    ReadDefinition(st);
  }
  g.dataSheet = g.series[0].rangeSheet;
  SendPalette(st);
  PrimeFont(st);
  g.valueSpan =
      static_cast<int32_t>(static_cast<uint32_t>(g.axisMax) - static_cast<uint32_t>(g.axisMin));
  FitLegend(st);
  CallSetDrawingFrame(g.drawingFrame, st);
  return ScaleAxis(st);
}

}  // namespace qpw
