// The state block of one open notebook and the records it is made of.
//
// Layout: SaveData at 0 (28 bytes), SectionData at 28 (2864 bytes), the
// library's working storage, the 64 host routine slots at 10424, then userA
// and userB. The block is packed to 4 bytes so that SectionData can start at
// byte 28 and so that 32- and 64-bit builds lay out SaveData and SectionData
// identically; only the pointer fields outside them differ in size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qpwfilter.h"

namespace qpw {

constexpr int kMaxColumns = 256;
constexpr int kMaxSheets = 256;
constexpr int kMaxFonts = 128;
constexpr int kMaxCustomFormats = 16;
constexpr int kTextBufSize = 128;
constexpr int kPosCodeCount = 25;
constexpr int kMaxSeries = 16;
constexpr int kCategoryLabelCount = 64;
constexpr int kLegendLabelCount = 16;
constexpr int kLabelSize = 16;
constexpr int kGraphNameSize = 32;
constexpr int kTitleTextSize = 40;
constexpr int kSettingsInBufSize = 2050;
constexpr int kPointListSize = 128;
constexpr int kTextScratchSize = 252;
constexpr int kRoutineSlots = QPW_ROUTINE_SLOTS;

constexpr int kPenRecSize = QPW_PEN_SIZE;
constexpr int kBrushRecSize = QPW_BRUSH_SIZE;
constexpr int kFontRecSize = QPW_LOGFONT_SIZE;
constexpr int kTextAnchorSize = 8;

#pragma pack(push, 4)

// The resumable reading position (copied out and in whole by the host).
struct SaveData {
  uint32_t savedPos;       // position recorded by PxStreamTell
  uint16_t curRow;         // row of the next cell to emit
  uint16_t curCol;         // column of the next cell to emit
  uint16_t lastCol;        // highest column used in the current sheet
  uint16_t rowEnd;         // one more than the highest row used
  uint8_t sheetIndex;      // index of the current sheet
  uint32_t sheetCellsPos;  // position of the current sheet's first cell record
  uint32_t sheetEndPos;    // where the scan of the sheet's cell records ended
  int16_t graphCount;      // graph definitions listed at open
  int16_t graphIndex;      // next graph definition to become a section
};

struct Point16 {
  int16_t x;
  int16_t y;
};

struct Rect16 {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// A title text with the height it is drawn at.
struct TextBlock {
  int16_t height;
  char text[kTitleTextSize];
};

// One series of a graph section.
struct SeriesRec {
  uint16_t rangeFirstRow;
  uint8_t rangeFirstCol;
  uint8_t rangeSheet;
  uint16_t rangeLastRow;
  uint8_t rangeLastCol;
  uint8_t rangeLastSheet;
  uint32_t edgeColour;
  uint32_t fillColour;
  uint16_t fillPattern;
  uint8_t lineStyle;
  uint16_t markerStyle;
  // From here to the end the set-up zeroes the record for every section.
  double seriesMax;
  double seriesMin;
  int32_t totalCount;
  double totalValue;
};

// The working record of the current graph section.
struct GraphSection {
  char graphName[kGraphNameSize];
  uint8_t drawingFrame[QPW_FRAME_SIZE];
  int16_t seriesCount;
  int16_t categoryCount;
  int16_t dataSheet;
  int16_t legendTextMax;
  int16_t dataFirstRow;
  int16_t dataLastRow;
  uint8_t dataFirstCol;
  uint8_t dataLastCol;
  int16_t graphType;
  uint8_t linesOff;
  uint8_t markersOn;
  uint8_t legendTextHeight;
  uint8_t pieLabelMode;
  int16_t markerSize;
  int16_t baselineY;
  uint32_t threeD;
  uint32_t autoScale;
  int32_t valueSpan;
  int32_t scaleExp;
  int32_t axisMax;
  int32_t axisMin;
  int32_t tickStep;
  double dataMax;
  double dataMin;
  Rect16 plotRect;
  Rect16 legendRect;
  TextBlock mainTitle;
  TextBlock subTitle;
  TextBlock xTitle;
  TextBlock yTitle;
  Point16 titleAnchor;
  Point16 yTitleAnchor;
  SeriesRec series[kMaxSeries];
  char categoryLabels[kCategoryLabelCount][kLabelSize];
  char legendLabels[kLegendLabelCount][kLabelSize];
  // The scaleExp in force while the axis scaling summed totalValue: 0 for an
  // automatic scale, the manual exponent otherwise.
  int32_t totalScaleExp;
};

// The section state (copied out and in whole by the host).
struct SectionData {
  uint32_t sectionWord;  // kept for the layout; the library does not use it
  uint16_t sectionType;  // QPW_SECTION_SHEET or QPW_SECTION_GRAPH
  // Non-zero when the header of the current sheet section ran into the end of
  // the file; kept here so that a position saved then still ends the notebook.
  uint16_t sheetHeaderCut;
  GraphSection graph;
  uint8_t tail[QPW_SECTION_DATA_SIZE - 8 - sizeof(GraphSection)];
};

#pragma pack(push, 2)
// Where the next cell of a column is to be looked for: a hint only.
struct ColumnCursor {
  uint32_t pos;  // position of the record after the last cell found; 0 = unset
  uint16_t nextRow;
};
#pragma pack(pop)

// One analysed custom number format.
struct CustomFormat {
  uint16_t id;
  uint16_t displayType;
  uint16_t precision;
  uint32_t displayFlags;
};

// The distance between style records as measured from the current style
// table; step 0 = not measured yet. It is forgotten at every open, which is
// where the style table's position and the file id are set.
struct StyleStep {
  uint16_t step;
};

// What one style record gives a data cell's display fields (sheet/style.cpp),
// with the record's format, alignment and font bytes: the fields depend on
// nothing else once the notebook is open. Fields the style leaves alone are 0.
struct StyleFields {
  uint32_t key;  // the three bytes, then the kStyleSets* bits of the fields set; 0: empty
  uint16_t displayType;
  uint16_t attributes;
  uint64_t flagsToAlignment;  // data cell bytes 8-15: flags, precision, alignment
};

// Slots of the style fields kept, by style number (a power of two).
constexpr int kStyleSlots = 16;

// The style look-ups found to succeed in place (sheet/style.cpp) with the
// current reader, while the page of their records has not changed (the pages
// watch it and count its changes, LocalPages::changes): their records stand
// in that page, `page`, which holds them alone, and their slots hold their
// fields. Forgotten at open and close, by PxLocalUp and PxLocalDown, and when
// an entry point is given another reader, so the pages are always the
// current reader's.
struct StyleLookups {
  uint32_t changes;              // the pages' count of changes when they were found
  uint16_t page;                 // the kept page of their records
  uint16_t slots;                // bit s: style number[s] is one of them
  uint16_t number[kStyleSlots];  // by slot
};

// Working storage of one notebook, in the block's order.
struct FilterStateFields {
  SaveData save;
  SectionData section;
  char textBuf[kTextBufSize];
  uint32_t colFirstPos[kMaxColumns];
  ColumnCursor colCursor[kMaxColumns];
  uint16_t indexedSheet;
  CustomFormat customFormats[kMaxCustomFormats];
  uint16_t customFormatCount;
  LocalFile *file;
  uint32_t sheetPos[kMaxSheets];
  uint16_t posCodes[kPosCodeCount];
  uint16_t emitLastCol;
  uint32_t styleTablePos;
  uint16_t fontFlags[kMaxFonts];
  uint16_t fontCount;
  uint16_t recType;
  uint16_t recLen;
  uint16_t hostFirstCol;
  uint16_t hostLastCol;
  uint8_t textCellHeader[QPW_TEXT_CELL_HEADER_SIZE];
  uint8_t dataCell[QPW_DATA_CELL_SIZE];
  uint32_t *graphPosList;
  uint32_t graphPosCapacity;
  uint8_t penRec[kPenRecSize];
  uint8_t brushRec[kBrushRecSize];
  uint8_t fontRec[kFontRecSize];
  uint8_t textAnchor[kTextAnchorSize];
  uint8_t textScratch[kTextScratchSize];
  Point16 pointList[kPointListSize];
  uint8_t settingsInBuf[kSettingsInBufSize];
  int32_t valueInt;
  double valueScaled;
  uint16_t fileId;
  StyleStep styleStep;
  // Where the first sheet-begin record stands, found at open (0: none found).
  // A restored position finds the sheets before its own from here.
  uint32_t firstSheetPos;
  // The furthest sheetCellsPos this block has found since the open: sheetPos
  // holds every sheet whose cells begin there or before (sheets are set up in
  // file order, and each one's cells lie after the previous one's).
  uint32_t knownCellsPos;
  // sheetCellsPos of the sheet the column index was built for: two sheets
  // may carry the same index.
  uint32_t indexedCellsPos;
  StyleFields styleSlots[kStyleSlots];
  StyleLookups styleLookups;
};

#pragma pack(pop)

}  // namespace qpw

#pragma pack(push, 4)
// The state block handed to the host by PxAllocProc.
struct FilterState : qpw::FilterStateFields {
  uint8_t reservedBeforeTable[QPW_ROUTINE_TABLE_OFFSET - sizeof(qpw::FilterStateFields)];
  SoRoutine soRtnTable[qpw::kRoutineSlots];  // by slot; nullptr = do nothing
  uint32_t userA;
  uint32_t userB;
#if UINTPTR_MAX == 0xFFFFFFFFu
  // The 32-bit block keeps its historical size of 10696 bytes.
  uint8_t reservedAfterUsers[8];
#endif
};
#pragma pack(pop)

namespace qpw {

static_assert(sizeof(SaveData) == QPW_SAVE_DATA_SIZE, "SaveData is 28 bytes");
static_assert(offsetof(SaveData, sheetIndex) == 12 && offsetof(SaveData, sheetCellsPos) == 16 &&
                  offsetof(SaveData, graphIndex) == 26,
              "SaveData field offsets");
static_assert(sizeof(SectionData) == QPW_SECTION_DATA_SIZE, "SectionData is 2864 bytes");
static_assert(offsetof(SectionData, sectionType) == 4, "sectionType follows a u32");
static_assert(offsetof(FilterStateFields, section) == QPW_SECTION_DATA_OFFSET,
              "SectionData follows SaveData");
static_assert(offsetof(SaveData, sheetIndex) == QPW_SAVE_SHEET_INDEX, "SaveData sheetIndex");
// The graph fields of SectionData that the public header names.
constexpr size_t kGraphAt = offsetof(SectionData, graph);
static_assert(offsetof(SectionData, sectionType) == QPW_SD_SECTION_TYPE &&
                  kGraphAt + offsetof(GraphSection, graphName) == QPW_SD_GRAPH_NAME &&
                  kGraphAt + offsetof(GraphSection, seriesCount) == QPW_SD_SERIES_COUNT &&
                  kGraphAt + offsetof(GraphSection, categoryCount) == QPW_SD_CATEGORY_COUNT &&
                  kGraphAt + offsetof(GraphSection, dataSheet) == QPW_SD_DATA_SHEET &&
                  kGraphAt + offsetof(GraphSection, legendTextMax) == QPW_SD_LEGEND_TEXT_MAX &&
                  kGraphAt + offsetof(GraphSection, graphType) == QPW_SD_GRAPH_TYPE &&
                  kGraphAt + offsetof(GraphSection, pieLabelMode) == QPW_SD_PIE_LABEL_MODE &&
                  kGraphAt + offsetof(GraphSection, autoScale) == QPW_SD_AUTO_SCALE &&
                  kGraphAt + offsetof(GraphSection, scaleExp) == QPW_SD_SCALE_EXP &&
                  kGraphAt + offsetof(GraphSection, axisMax) == QPW_SD_AXIS_MAX &&
                  kGraphAt + offsetof(GraphSection, axisMin) == QPW_SD_AXIS_MIN &&
                  kGraphAt + offsetof(GraphSection, tickStep) == QPW_SD_TICK_STEP &&
                  kGraphAt + offsetof(GraphSection, plotRect) == QPW_SD_PLOT_RECT &&
                  kGraphAt + offsetof(GraphSection, legendRect) == QPW_SD_LEGEND_RECT &&
                  kGraphAt + offsetof(GraphSection, mainTitle) == QPW_SD_MAIN_TITLE &&
                  kGraphAt + offsetof(GraphSection, subTitle) == QPW_SD_SUB_TITLE &&
                  kGraphAt + offsetof(GraphSection, xTitle) == QPW_SD_X_TITLE &&
                  kGraphAt + offsetof(GraphSection, yTitle) == QPW_SD_Y_TITLE &&
                  sizeof(TextBlock) == QPW_SD_TITLE_SIZE &&
                  offsetof(TextBlock, text) == QPW_SD_TITLE_TEXT &&
                  kGraphAt + offsetof(GraphSection, series) == QPW_SD_SERIES &&
                  kGraphAt + offsetof(GraphSection, categoryLabels) == QPW_SD_CATEGORY_LABELS &&
                  kGraphAt + offsetof(GraphSection, legendLabels) == QPW_SD_LEGEND_LABELS &&
                  kLabelSize == QPW_SD_LABEL_SIZE,
              "graph fields of SectionData");
static_assert(sizeof(SeriesRec) == QPW_SD_SERIES_SIZE &&
                  offsetof(SeriesRec, rangeFirstRow) == QPW_SD_SERIES_FIRST_ROW &&
                  offsetof(SeriesRec, rangeFirstCol) == QPW_SD_SERIES_FIRST_COL &&
                  offsetof(SeriesRec, rangeSheet) == QPW_SD_SERIES_SHEET &&
                  offsetof(SeriesRec, rangeLastRow) == QPW_SD_SERIES_LAST_ROW &&
                  offsetof(SeriesRec, rangeLastCol) == QPW_SD_SERIES_LAST_COL &&
                  offsetof(SeriesRec, edgeColour) == QPW_SD_SERIES_EDGE_COLOUR &&
                  offsetof(SeriesRec, fillColour) == QPW_SD_SERIES_FILL_COLOUR &&
                  offsetof(SeriesRec, fillPattern) == QPW_SD_SERIES_FILL_PATTERN,
              "series record fields");
static_assert(sizeof(ColumnCursor) == 6, "a column cursor is a u32 position and a u16 row");
static_assert(sizeof(FilterState) == QPW_FILTER_STATE_SIZE, "FilterState size");
static_assert(sizeof(void *) != 4 || sizeof(FilterState) == 10696,
              "a 32-bit FilterState is 10696 bytes");

}  // namespace qpw
