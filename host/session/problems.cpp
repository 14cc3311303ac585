/*
 * Turns the outcome of a session into one-line messages, or an empty string when there is nothing
 * to report. RefusalProblem tests the fields of a SessionResult in a fixed order and words the
 * first match, passing a failed open to OpenStatusText. A section that could not be set up is left
 * to SectionProblem, so a caller needs both.
 */
#include "host/session/problems.h"

#include "qpwfilter.h"

namespace qpwhost {

std::string OpenStatusText(int16_t status, uint32_t fileId) {
  switch (status) {
    case QPW_ERR_VERSION:
      return "the library refused the notebook: its version word does not fit file id " +
             std::to_string(fileId);
    case QPW_ERR_NO_SHEET:
      return "the library refused the notebook: no sheet comes before the trailer records or "
             "the end of the file";
    case QPW_ERR_RECORD_75:
      return "the library refused the notebook: a record of type 75 stands before the first "
             "sheet";
    case QPW_ERR_MEMORY:
      return "the library refused the notebook: out of memory while listing its graphs";
    default:
      return "the library refused the notebook with status " + std::to_string(status);
  }
}

std::string RefusalProblem(const SessionResult &result, uint32_t fileId) {
  // Tested first: without a state block or reader the open never ran, and openResult still holds
  // its initial 0, which would pass for success.
  if (!result.allocated) {
    return "the library could not allocate its state block or reader";
  }
  if (result.openResult != QPW_OK) {
    return OpenStatusText(result.openResult, fileId);
  }
  if (result.userValueFaults != 0) {
    return "the library passed foreign user values to " + std::to_string(result.userValueFaults) +
           " routine calls";
  }
  if (result.cellLimit) {
    return "stopped after the cells asked for";
  }
  if (result.outOfMemory) {
    return "out of memory while reading the notebook";
  }
  if (result.stalled) {
    return "the library stopped: a read sent no break";
  }
  // A failed section also leaves completed false, so it is excluded here and worded by
  // SectionProblem.
  if (result.readLimit || (!result.completed && !result.sectionFailed)) {
    return "the library read on past what the file can hold (" + std::to_string(result.reads) +
           " reads) and was stopped";
  }
  return {};
}

std::string SectionProblem(const SessionResult &result) {
  for (size_t i = 0; i < result.sections.size(); ++i) {
    if (result.sections[i].status != QPW_OK) {
      // Indexes count from 0 and the message from 1: index 0 is reported as section 1.
      return "section " + std::to_string(result.sections[i].index + 1) +
             " could not be set up: its sheet header runs into the end of the file (status " +
             std::to_string(result.sections[i].status) + ")";
    }
  }
  return {};
}

}  // namespace qpwhost
