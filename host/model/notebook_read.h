// Reads a notebook through the library into writers, for the front ends'
// entry (read/read_from.h) and the checks that drive the library. Sheets reach the writers row by
// row; when a writer asks for a sheet's measure, each section is read twice through the library's
// own save and restore (measured, then written), never copied.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "host/library/filter_api.h"
#include "host/model/writer.h"
#include "host/session/session.h"
#include "host/show/code_page.h"

namespace qpwhost {

struct ReadRequest {
  uint32_t fileId = QPW_FILE_ID_QPW;
  uint16_t firstColumn = 0;  // the column range answered to question 1
  uint16_t lastColumn = 255;
  uint32_t pauseEvery = 0;  // answer every Nth cell break with 1; 0 never
  // The notebook file's size in bytes, which bounds the work of a reading
  // (SessionOptions::fileSize); 0 when unknown.
  uint64_t fileSize = 0;
  // The most cells to take, both passes of a measured section counted
  // (SessionOptions::maxCells); 0 for all.
  uint64_t maxCells = 0;
  std::string codePage = kDefaultCodePage;  // of the notebook's text, as iconv names it
  // Set by another thread to stop the reading (SessionOptions::stop); none when null.
  const std::atomic<bool> *stop = nullptr;
};

// What a reading delivered, and how it ended.
struct ReadOutcome {
  SessionResult session;
  bool opened = false;       // the open succeeded and the writers saw BeginNotebook
  std::string refusal;       // the library refused or could not go on ("" if not)
  std::string sectionFault;  // a section that could not be set up ("" if none)
  uint32_t sheets = 0;       // sections written
  uint32_t graphs = 0;
  uint64_t cells = 0;           // non-blank cells written
  uint64_t undefinedBytes = 0;  // bytes of text the code page does not define (U+FFFD)
};

// Runs the notebook behind `file` and hands what it delivers to `writers`,
// BeginNotebook first, once the open succeeded. A code page that iconv does
// not know is refused before the library is called. EndNotebook is left to the
// caller, who knows more of how the notebook ended (the file's own framing).
ReadOutcome ReadNotebook(const FilterApi &api, HostFile *file, const ReadRequest &request,
                         const NotebookInfo &info, const std::vector<Writer *> &writers);

// Ends every writer's notebook; the first failure of a writer, or "".
std::string EndNotebook(const ReadEnd &end, const std::vector<Writer *> &writers);

}  // namespace qpwhost
