/*
 * Starts the reading of a notebook: identifies the format to the caller, resets the per-notebook
 * state, checks the version word and runs the pre-scan. The reset has to come first, because the
 * pre-scan reads through st->file and appends fonts, formats and graphs at the counts zeroed
 * there. CloseNotebook ends the sequence by freeing the graph list.
 */
#include "notebook/open.h"

#include <cstring>

#include "core/byte_order.h"
#include "input/local_file.h"
#include "notebook/custom_format.h"
#include "notebook/graph_list.h"
#include "notebook/prescan.h"

namespace qpw {
namespace {

constexpr uint16_t kOpenInfoMagic = 121;
constexpr uint16_t kOpenInfoVersion = 3;
constexpr char kOpenInfoName[] = "Quattro Pro for Windows";
static_assert(QPW_OPEN_INFO_NAME + sizeof kOpenInfoName == QPW_OPEN_INFO_SIZE,
              "the name and its NUL fill OpenInfo");

// Version words of the file-header record.
constexpr uint16_t kVersionQpw = 0x1001;
constexpr uint16_t kVersionQpw6 = 0x1002;

void FillOpenInfo(uint8_t *info) {
  PutU16(info, QPW_OPEN_INFO_MAGIC, kOpenInfoMagic);
  PutU16(info, QPW_OPEN_INFO_VERSION, kOpenInfoVersion);
  std::memcpy(info + QPW_OPEN_INFO_NAME, kOpenInfoName, sizeof kOpenInfoName);
}

void ResetNotebookFields(LocalFile *localFile, uint16_t fileId, FilterState *st) {
  st->fileId = fileId;
  st->file = localFile;
  st->emitLastCol = 0;
  // Zero means that no style record has been seen; PreScan stores a position only while this is 0,
  // so the first one wins.
  st->styleTablePos = 0;
  st->fontCount = 0;
  st->customFormatCount = 0;
  st->save.graphCount = 0;
  st->save.graphIndex = 0;
  // The old pointer is dropped, not freed, so a list from an earlier notebook must already have
  // been released through CloseNotebook.
  st->graphPosList = nullptr;
  st->firstSheetPos = 0;
  st->knownCellsPos = 0;
  st->section.sectionType = QPW_SECTION_SHEET;
  PutU16(st->dataCell, QPW_CELL_SIZE_FIELD, QPW_DATA_CELL_SIZE);
  PutU16(st->textCellHeader, QPW_TEXT_SIZE_FIELD, QPW_TEXT_CELL_HEADER_SIZE);
  FillPosCodes(st);
}

// Whether a file opened as `fileId` may carry `version`: 1411 needs 0x1001,
// 1429 needs 0x1002, any other id takes any version word.
bool VersionFitsFileId(uint16_t version, uint16_t fileId) {
  if (fileId == QPW_FILE_ID_OLD) {
    return version == kVersionQpw;
  }
  if (fileId == QPW_FILE_ID_QPW6) {
    return version == kVersionQpw6;
  }
  return true;
}

}  // namespace

int16_t OpenNotebook(LocalFile *localFile, uint16_t fileId, uint8_t *info, FilterState *st) {
  FillOpenInfo(info);
  ResetNotebookFields(localFile, fileId, st);
  // The file-header record: its type and length are not examined.
  LocalGetWord(localFile);
  LocalGetWord(localFile);
  const uint16_t version = LocalGetWord(localFile);
  if (!VersionFitsFileId(version, fileId)) {
    return QPW_ERR_VERSION;
  }
  const int16_t result = PreScan(st);
  if (result == QPW_OK) {
    // PreScan has stepped back over the header it read, so this is the position of the sheet-begin
    // record's type word, not of its body.
    st->firstSheetPos = LocalTell(localFile);
  }
  return result;
}

void CloseNotebook(FilterState *st) {
  ReleaseGraphList(st);
}

}  // namespace qpw
