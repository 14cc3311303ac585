/*
 * Replays the library's routine calls into a document and judges how the reading ended. Each call
 * is decoded from its arguments, record or text and handed to the builder's handler for its id;
 * while the newest section is a graph, the same call also goes to that section's drawing. Calls
 * must therefore be applied in the order they came. Separately, a finished session's result is
 * turned into one message, or an empty string when nothing stopped it.
 */
#include "host/model/host_document.h"

#include <string_view>

#include "qpwfilter.h"

namespace qpwhost {

namespace {

// Reads low byte first, so 34 12 gives 0x1234; a field that would run past the record's end reads
// as 0.
uint16_t U16At(const std::vector<uint8_t> &r, size_t offset) {
  return offset + 2 <= r.size() ? static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8)) : 0;
}

uint32_t U32At(const std::vector<uint8_t> &r, size_t offset) {
  return offset + 4 <= r.size() ? static_cast<uint32_t>(U16At(r, offset)) |
                                      (static_cast<uint32_t>(U16At(r, offset + 2)) << 16)
                                : 0;
}

// The view borrows the vector's storage, so it holds only while the call is alive and unchanged.
std::string_view Bytes(const std::vector<uint8_t> &v) {
  return {reinterpret_cast<const char *>(v.data()), v.size()};
}

// The column letters of a ColumnInfo record, up to their NUL.
std::string_view ColumnLetters(const std::vector<uint8_t> &r) {
  constexpr size_t kNameBytes = QPW_COLUMN_INFO_SIZE - QPW_COLUMN_NAME;
  if (r.size() < QPW_COLUMN_INFO_SIZE) {
    return {};
  }
  // A name that fills its field without a NUL is taken whole, because substr accepts npos as a
  // length.
  std::string_view name(reinterpret_cast<const char *>(r.data()) + QPW_COLUMN_NAME, kNameBytes);
  return name.substr(0, name.find('\0'));
}

}  // namespace

void ApplyHostCall(const HostCall &call, DocumentBuilder *b) {
  switch (call.id) {
    case SO_SET_SECTION_TYPE:
      OnSectionType(static_cast<uint16_t>(call.args[0]), b);
      break;
    case SO_SET_SECTION_NAME:
      OnSectionName(Bytes(call.text), b);
      break;
    case SO_EMIT_COLUMN:
      OnColumn(U32At(call.record, QPW_COLUMN_WIDTH), ColumnLetters(call.record), b);
      break;
    case SO_SET_DATE_ORIGIN:
      OnDateOrigin(call.args[0], b);
      break;
    case SO_QUERY_HOST:
      if (call.args[0] == 1) {
        // The answer packs the first column in the low half and the last in the high half:
        // 0x00FF0002 means columns 2 to 255.
        OnQueryHost(call.answer & 0xFFFFu, call.answer >> 16, b);
      }
      break;
    case SO_EMIT_DATA_CELL:
      // The decoder gets a bare pointer without a length, so a short record is dropped here.
      if (call.record.size() >= QPW_DATA_CELL_SIZE) {
        OnDataCell(DecodeDataCell(call.record.data()), b);
      }
      break;
    case SO_EMIT_TEXT_CELL:
      OnTextCell(U16At(call.record, QPW_TEXT_ALIGNMENT), U16At(call.record, QPW_TEXT_ATTRIBUTES),
                 Bytes(call.text), b);
      break;
    case SO_EMIT_TEXT_MORE:
      OnTextMore(Bytes(call.text), b);
      break;
    case SO_EMIT_BREAK:
      OnBreak(call.args[0], b);
      break;
    default:
      break;
  }
  // Tested after the switch, so it sees the section list as the handler has just left it.
  if (!b->doc.sections.empty() && b->doc.sections.back().type == QPW_SECTION_GRAPH) {
    ApplyDrawingCall(call, &b->doc.sections.back().drawing);
  }
}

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

// Tests run in a fixed order and the first that applies gives the message, so a refused open hides
// whatever followed from it.
std::string SessionProblem(const SessionResult &result, uint32_t fileId) {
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
  for (size_t i = 0; i < result.sections.size(); ++i) {
    if (result.sections[i].status != QPW_OK) {
      return "section " + std::to_string(i + 1) +
             " could not be set up: its sheet header runs into the end of the file (status " +
             std::to_string(result.sections[i].status) + ")";
    }
  }
  if (result.stalled) {
    return "the library stopped: a read sent no break";
  }
  // Reached only when no stall was reported, so here the reading ran out of reads or otherwise
  // stayed incomplete.
  if (result.readLimit || !result.completed) {
    return "the library did not finish the notebook within " + std::to_string(result.reads) +
           " reads";
  }
  return {};
}

}  // namespace qpwhost
