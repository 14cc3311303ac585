// The stream entry points: open and close, sections, reading, tell and seek.
#include "core/filter_state.h"
#include "core/routines.h"
#include "graph/graph_section.h"
#include "input/local_file.h"
#include "notebook/open.h"
#include "sheet/sheet_section.h"
#include "sheet/style.h"

namespace {

// Makes `localFile` the reader of the call; the style look-ups found with
// another reader are forgotten.
void TakeReader(LocalFile *localFile, FilterState *state) {
  // Look-ups survive from call to call while the reader stays the same, which is why they are not
  // dropped unconditionally.
  if (state->file != localFile) {
    state->file = localFile;
    qpw::ForgetStyleLookups(state);
  }
}

}  // namespace

extern "C" {

QPW_API int16_t PxStreamOpen(LocalFile *localFile, uint32_t fileId, uint32_t unused, void *info,
                             FilterState *state) {
  (void)unused;
  const int16_t result = qpw::OpenNotebook(localFile, static_cast<uint16_t>(fileId),
                                           static_cast<uint8_t *>(info), state);
  // Runs whatever OpenNotebook returned, and the result is passed on unchanged.
  qpw::ResetSheetReading(state);
  return result;
}

QPW_API void PxStreamClose(LocalFile *localFile, FilterState *state) {
  (void)localFile;
  qpw::CloseNotebook(state);
  qpw::ForgetStyleLookups(state);
}

// Announces the section's type before setting it up, so the host knows the kind before any name
// arrives. A graph gives 0; a sheet gives the result of SetUpSheet.
QPW_API int16_t PxStreamSection(LocalFile *localFile, FilterState *state) {
  TakeReader(localFile, state);
  qpw::CallSetSectionType(state->section.sectionType, state);
  if (state->section.sectionType == QPW_SECTION_GRAPH) {
    qpw::SetUpGraph(state);
    // A graph without a name sends no name at all rather than an empty one.
    if (state->section.graph.graphName[0] != 0) {
      qpw::CallSetSectionName(state->section.graph.graphName, state);
    }
    return 0;
  }
  const int16_t result = qpw::SetUpSheet(state);
  qpw::CallSetDateOrigin(QPW_DATE_ORIGIN_JULIAN_DAY, state);
  return result;
}

QPW_API int16_t PxStreamRead(LocalFile *localFile, FilterState *state) {
  TakeReader(localFile, state);
  if (state->section.sectionType == QPW_SECTION_GRAPH) {
    qpw::DrawGraph(state);
    // graphIndex already points at the next graph: of 3 graphs, index 2 leaves one more to come,
    // and index 3 makes this the last section.
    const bool more = state->save.graphCount > state->save.graphIndex;
    qpw::CallEmitBreak(more ? QPW_BREAK_SECTION : QPW_BREAK_LAST_SECTION, state);
    return 0;
  }
  qpw::ReadSheet(state);
  return 0;
}

// The position goes into the save data, so the host must call this before PxGetData for the copy
// to hold it.
QPW_API int16_t PxStreamTell(LocalFile *localFile, FilterState *state) {
  state->save.savedPos = qpw::LocalTell(localFile);
  return 0;
}

// There is no position argument: the target comes from the state block, so PxSetData has to
// restore it first.
QPW_API int16_t PxStreamSeek(LocalFile *localFile, FilterState *state) {
  TakeReader(localFile, state);
  return qpw::SeekSheetPosition(state);
}

}  // extern "C"
