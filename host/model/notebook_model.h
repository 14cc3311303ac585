// Turns the library's routine calls into what writers receive: sections,
// sheet rows as they complete, graph drawings. It holds one row and one
// graph's drawing at a time, never a whole sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/library/filter_api.h"
#include "host/model/drawing_build.h"
#include "host/model/graph_description.h"
#include "host/model/writer.h"
#include "host/session/host_calls.h"
#include "host/show/code_page.h"

namespace qpwhost {

struct NotebookModel {
  std::vector<Writer *> writers;
  std::vector<Writer *> callWriters;      // those of the writers that see every call
  bool makeShown = true;                  // a writer needs the cells' shown texts
  CodePage *codePage = nullptr;           // notebook text to UTF-8
  const SheetMeasure *measure = nullptr;  // handed to writers that ask for it

  // Where the library's state is read while the notebook is open (unset:
  // graphs get no description, sheets no notebook index), and the states of
  // the graph section being read: at its drawing frame, and at its last break.
  const FilterApi *stateApi = nullptr;
  FilterState *state = nullptr;
  SectionState settled{};
  SectionState drawn{};
  bool haveSettled = false;
  bool haveDrawn = false;

  // The section being read.
  bool inSection = false;
  bool graph = false;
  bool begun = false;  // BeginSheet has been sent for the sheet
  size_t sections = 0;
  uint32_t sheets = 0;
  uint32_t graphs = 0;
  SheetInfo sheet;
  GraphInfo graphInfo;
  DrawingBuild drawing;
  uint32_t dateOrigin = 0;

  // Where the next cell goes, and the row being filled.
  uint32_t hostFirst = 0;  // last answer to question 1, cut to the sheet's columns
  uint32_t hostLast = 255;
  uint32_t row = 0;
  uint32_t column = 0;
  // The row's cells from the sheet's first column shown; those past
  // rowEnd are undelivered. Cells keep their storage from row to row.
  std::vector<DocCell> cells;
  size_t rowEnd = 0;
  bool rowHasCells = false;
  // The cell delivered since the last break, its kind and fields (its texts
  // are made when the break places it), and the bytes of a text cell being
  // joined.
  DocCell pending;
  std::string pendingText;
};

// Starts a model that feeds `writers`, reading notebook text in `codePage`
// (open, and kept open while the model is in use).
void StartModel(const std::vector<Writer *> &writers, CodePage *codePage, NotebookModel *m);

// Applies one routine call: writers see it as a call, and as what it completes.
void ApplyCall(const HostCall &call, NotebookModel *m);

// The same for a data cell (its 32-byte record) and a break, taken from the
// routine's arguments, for a model none of whose writers sees calls.
void ApplyDataCell(const uint8_t *record, NotebookModel *m);
void ApplyBreak(uint32_t kind, NotebookModel *m);

// Ends the section in progress, if any (a reading that stopped inside it).
void EndSection(NotebookModel *m);

}  // namespace qpwhost
