// The driver of the host's writers: the input is read as a stream of routine
// calls with hostile texts, records and drawing bodies; the document they build
// is written in every form, and each call as a trace line.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/host_checks.h"
#include "fuzz/output_checks.h"
#include "fuzz/writer_outputs.h"
#include "host/model/measure.h"
#include "host/model/notebook_model.h"
#include "host/model/notebook_read.h"
#include "host/write/trace.h"
#include "qpwfilter.h"

namespace qpwfuzz {
namespace {

using qpwhost::HostCall;

// Bounds the work of one input: bytes left after the 2048th call are ignored. Every call takes at
// least one byte, so an input of fewer than 2048 bytes runs out first.
constexpr size_t kMaxCalls = 2048;

// A routine's position here is its code in the input: a byte picks entry byte % 17, so 20 gives
// entry 3, SO_EMIT_TEXT_MORE. Moving or adding an entry changes what stored inputs mean.
constexpr int32_t kRoutineIds[] = {SO_EMIT_BREAK,      SO_EMIT_DATA_CELL,   SO_EMIT_TEXT_CELL,
                                   SO_EMIT_TEXT_MORE,  SO_BEGIN_COLUMNS,    SO_EMIT_COLUMN,
                                   SO_END_COLUMNS,     SO_SET_SECTION_TYPE, SO_SET_SECTION_NAME,
                                   SO_SET_DATE_ORIGIN, SO_QUERY_HOST,       SO_BEGIN_PALETTE,
                                   SO_PALETTE_ENTRY,   SO_END_PALETTE,      SO_SET_DRAWING_FRAME,
                                   SO_DRAW_OP,         SO_DRAW_ATTR};
// The cell break fills three of the six entries, so about half of all byte values pick it; the two
// section breaks and the drawing break share the rest.
constexpr uint32_t kBreakKinds[] = {QPW_BREAK_CELL,    QPW_BREAK_CELL,         QPW_BREAK_CELL,
                                    QPW_BREAK_SECTION, QPW_BREAK_LAST_SECTION, QPW_BREAK_DRAWING};
constexpr uint32_t kOpcodes[] = {QPW_OP_ELLIPSE,        QPW_OP_LINE,      QPW_OP_POLYGON_BEGIN,
                                 QPW_OP_POLYGON_END,    QPW_OP_RECTANGLE, QPW_OP_PATH_BEGIN,
                                 QPW_OP_PATH_END,       QPW_OP_PATH_DRAW, QPW_OP_TEXT,
                                 QPW_OP_POLYGON_POINTS, QPW_OP_ARC,       QPW_OP_PIE_SLICE,
                                 QPW_OP_ARC_REVERSE,    QPW_OP_PIE_LABEL};
constexpr uint32_t kAttrKinds[] = {QPW_ATTR_FONT, QPW_ATTR_PEN, QPW_ATTR_BRUSH,
                                   QPW_ATTR_HATCH_BACKGROUND};

// The input read front to back; past its end every byte reads as 0.
struct Reader {
  const uint8_t *data;
  size_t size;
  size_t pos = 0;

  bool AtEnd() const { return pos >= size; }
  uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  uint32_t Word() { return Byte() | (static_cast<uint32_t>(Byte()) << 8); }
  uint32_t Long() { return Word() | (Word() << 16); }
  // The result has exactly count bytes, padded with zeros at the input's end, so a record of a
  // fixed size is never short.
  std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count; ++i) {
      out.push_back(Byte());
    }
    return out;
  }
  // A text: the sentinel, then up to 255 bytes of the input, without NUL (the
  // library sends no NUL inside a text piece or name).
  std::vector<uint8_t> Text() {
    std::vector<uint8_t> out(kSentinel, kSentinel + sizeof kSentinel - 1);
    // The length byte is read before the bytes it counts. A NUL turns into a space instead of
    // being dropped, which keeps the length.
    for (const uint8_t byte : Bytes(Byte())) {
      out.push_back(byte == 0 ? ' ' : byte);
    }
    return out;
  }
};

template <typename T, size_t N>
T Pick(const T (&table)[N], uint8_t byte) {
  return table[byte % N];
}

// One byte picks the routine, and the branch then takes just the operands that this routine has.
// EncodeWriterCalls writes the same layout, so a change to the order or size of an operand has to
// be made in both.
HostCall NextCall(Reader *r) {
  HostCall call;
  call.id = Pick(kRoutineIds, r->Byte());
  switch (call.id) {
    case SO_EMIT_BREAK:
      call.args[0] = Pick(kBreakKinds, r->Byte());
      break;
    case SO_EMIT_DATA_CELL:
      call.record = r->Bytes(QPW_DATA_CELL_SIZE);
      break;
    case SO_EMIT_TEXT_CELL:
    case SO_EMIT_TEXT_MORE:
      if (call.id == SO_EMIT_TEXT_CELL) {
        call.record = r->Bytes(QPW_TEXT_CELL_HEADER_SIZE);
      }
      call.text = r->Text();
      call.args[0] = static_cast<uint32_t>(call.text.size());
      call.args[1] = r->Byte() & 1u;
      break;
    case SO_EMIT_COLUMN:
      call.record = r->Bytes(QPW_COLUMN_INFO_SIZE);
      break;
    case SO_SET_SECTION_TYPE:
      call.args[0] = (r->Byte() & 1u) != 0 ? QPW_SECTION_GRAPH : QPW_SECTION_SHEET;
      break;
    case SO_SET_SECTION_NAME:
      call.text = r->Text();
      break;
    case SO_SET_DATE_ORIGIN:
      call.args[0] = r->Long();
      break;
    case SO_QUERY_HOST:
      // The host's own answer: columns 0 to 255 (the library cuts larger ones).
      call.args[0] = 1;
      // The mask keeps the low byte of each 16-bit half: 0x01050203 becomes 0x00050003.
      call.answer = r->Long() & 0x00FF00FFu;
      break;
    case SO_PALETTE_ENTRY:
      call.args[0] = r->Byte();
      call.args[1] = r->Byte();
      call.args[2] = r->Byte();
      break;
    case SO_SET_DRAWING_FRAME:
      call.record = r->Bytes(QPW_FRAME_SIZE);
      break;
    case SO_DRAW_OP:
    case SO_DRAW_ATTR: {
      call.args[0] =
          call.id == SO_DRAW_OP ? Pick(kOpcodes, r->Byte()) : Pick(kAttrKinds, r->Byte());
      const uint8_t length = r->Byte();
      call.record = r->Bytes(length);
      // A text in the body (drawing texts, font faces) gets the sentinel too.
      if (call.record.size() > 8 + sizeof kSentinel) {
        std::memcpy(&call.record[call.record.size() - sizeof kSentinel], kSentinel,
                    sizeof kSentinel - 1);
      }
      call.args[1] = static_cast<uint32_t>(call.record.size());
      break;
    }
    default:
      break;
  }
  return call;
}

// The reverse of Pick. A value listed twice gives its first position, so a cell break is written
// as 0; a value that is not in the table also gives 0.
template <typename T, size_t N>
uint8_t IndexOf(const T (&table)[N], T value) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] == value) {
      return static_cast<uint8_t>(i);
    }
  }
  return 0;
}

// Cuts or pads with zeros to exactly count bytes, since NextCall reads a fixed number and a
// different length would shift every later call.
void PutBytes(const std::vector<uint8_t> &bytes, size_t count, std::vector<uint8_t> *out) {
  for (size_t i = 0; i < count; ++i) {
    out->push_back(i < bytes.size() ? bytes[i] : 0);
  }
}

void PutLong(uint32_t value, std::vector<uint8_t> *out) {
  for (int i = 0; i < 4; ++i) {
    out->push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// A text as NextCall reads it back (after the sentinel): a length byte, then the bytes.
void PutText(const std::vector<uint8_t> &text, std::vector<uint8_t> *out) {
  const size_t n = text.size() < 255 ? text.size() : 255;
  out->push_back(static_cast<uint8_t>(n));
  PutBytes(text, n, out);
}

}  // namespace

// Turns calls recorded from a real read into an input for FuzzWriters. The round trip is not
// exact: NextCall puts the sentinel before each text and near the end of longer drawing bodies.
std::vector<uint8_t> EncodeWriterCalls(const std::vector<HostCall> &calls) {
  std::vector<uint8_t> out;
  for (const HostCall &call : calls) {
    out.push_back(IndexOf(kRoutineIds, call.id));
    switch (call.id) {
      case SO_EMIT_BREAK:
        out.push_back(IndexOf(kBreakKinds, call.args[0]));
        break;
      case SO_EMIT_DATA_CELL:
        PutBytes(call.record, QPW_DATA_CELL_SIZE, &out);
        break;
      case SO_EMIT_TEXT_CELL:
      case SO_EMIT_TEXT_MORE:
        if (call.id == SO_EMIT_TEXT_CELL) {
          PutBytes(call.record, QPW_TEXT_CELL_HEADER_SIZE, &out);
        }
        PutText(call.text, &out);
        out.push_back(static_cast<uint8_t>(call.args[1]));
        break;
      case SO_EMIT_COLUMN:
        PutBytes(call.record, QPW_COLUMN_INFO_SIZE, &out);
        break;
      case SO_SET_SECTION_TYPE:
        out.push_back(call.args[0] == QPW_SECTION_GRAPH ? 1 : 0);
        break;
      case SO_SET_SECTION_NAME:
        PutText(call.text, &out);
        break;
      case SO_SET_DATE_ORIGIN:
        PutLong(call.args[0], &out);
        break;
      case SO_QUERY_HOST:
        PutLong(call.answer, &out);
        break;
      case SO_PALETTE_ENTRY:
        for (const uint32_t component : call.args) {
          out.push_back(static_cast<uint8_t>(component));
        }
        break;
      case SO_SET_DRAWING_FRAME:
        PutBytes(call.record, QPW_FRAME_SIZE, &out);
        break;
      case SO_DRAW_OP:
      case SO_DRAW_ATTR: {
        out.push_back(call.id == SO_DRAW_OP ? IndexOf(kOpcodes, call.args[0])
                                            : IndexOf(kAttrKinds, call.args[0]));
        const size_t n = call.record.size() < 255 ? call.record.size() : 255;
        out.push_back(static_cast<uint8_t>(n));
        PutBytes(call.record, n, &out);
        break;
      }
      default:
        break;
    }
  }
  return out;
}

namespace {

// Applies the calls to a model of `writers`, each section with its measure.
void Apply(const std::vector<HostCall> &calls, const std::vector<qpwhost::SheetMeasure> &measures,
           const std::vector<qpwhost::Writer *> &writers) {
  qpwhost::CodePageHolder codePage;
  qpwhost::OpenCodePage(qpwhost::kDefaultCodePage, &codePage.page);
  qpwhost::NotebookModel model;
  qpwhost::StartModel(writers, &codePage.page, &model);
  size_t section = 0;
  for (const HostCall &call : calls) {
    if (call.id == SO_SET_SECTION_TYPE) {
      // Set before the call is applied, so that the section starts with its own measure; the third
      // section type call takes measures[2]. With an empty list, as in the first pass, it is null
      // throughout.
      model.measure = section < measures.size() ? &measures[section] : nullptr;
      ++section;
    }
    qpwhost::ApplyCall(call, &model);
  }
  qpwhost::EndSection(&model);
}

// The measure of every section, as a first reading of it finds.
class MeasureAll : public qpwhost::Measurer {
 public:
  void EndSheet(const qpwhost::SheetInfo &sheet) override {
    // Sections without a sheet get default entries: if the first sheet to end is section 2, the
    // list grows to 3. This counts on section numbers that do not fall, since a smaller size would
    // cut off later entries.
    measures.resize(sheet.section + 1);
    measures[sheet.section] = measure();
  }
  std::vector<qpwhost::SheetMeasure> measures;
};

}  // namespace

// The calls are decoded once and applied twice. A sheet's measure is known only at its end, but
// the writers need it from the section's start, so the first pass does nothing but collect the
// measures.
void FuzzWriters(const uint8_t *data, size_t size) {
  Reader r{data, size};
  std::vector<HostCall> calls;
  for (size_t n = 0; n < kMaxCalls && !r.AtEnd(); ++n) {
    calls.push_back(NextCall(&r));
    ExpectJsonValue(qpwhost::FormatTraceLine(calls.back()), "a trace line");
  }
  MeasureAll measure;
  Apply(calls, {}, {&measure});
  WriterOutputs out;
  MakeWriterOutputs(&out);
  // The title goes to the writers before the first call and the closing text after the last; the
  // outputs are checked only once both are in.
  for (qpwhost::Writer *w : out.writers) {
    w->BeginNotebook({std::string(kSentinel) + "title"});
  }
  Apply(calls, measure.measures, out.writers);
  qpwhost::EndNotebook({false, std::string(kSentinel) + "end"}, out.writers);
  CheckWriterOutputs(out, true);
}

}  // namespace qpwfuzz
