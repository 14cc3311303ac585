// Writers on a thread of their own receive what they would receive on the
// reading's thread, event for event and shown text for shown text, and an
// allocation failure there reaches the reading's caller; cells and breaks
// taken straight from the routines' arguments give the writers what they
// give as calls. Built with QPW_TSAN
// (`make test-tsan`), ThreadSanitizer also fails the run on anything the two
// threads share unordered.
#include "host/write/background_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "host/file/memory_file.h"
#include "host/library/filter_api.h"
#include "host/model/notebook_read.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

// Every event as a line, with each cell's kind, texts and fields.
class Recorder : public Writer {
 public:
  void BeginNotebook(const NotebookInfo &info) override { Add("notebook " + info.title); }
  void BeginSheet(const SheetInfo &s) override {
    Add("sheet " + std::to_string(s.number) + " " + s.name + " " + std::to_string(s.firstColumn) +
        "+" + std::to_string(s.columnCount) + " origin " + std::to_string(s.dateOrigin));
  }
  void Row(const SheetInfo &s, const RowCells &row) override {
    std::string line = "row " + std::to_string(row.row) + " of " + std::to_string(s.number);
    for (const DocCell &c : row.cells) {
      line += " [" + std::to_string(static_cast<int>(c.kind)) + " '" + c.text + "' '" + c.shown +
              "' " + std::to_string(c.fields.intValue) + " " + std::to_string(c.fields.floatValue) +
              " " + std::to_string(c.alignment) + " " + std::to_string(c.attributes) + "]";
    }
    Add(line);
  }
  void EndSheet(const SheetInfo &s) override { Add("end sheet " + std::to_string(s.number)); }
  void Graph(const GraphInfo &g, const Drawing &d) override {
    Add("graph " + std::to_string(g.number) + " " + g.name + " " +
        std::to_string(d.figures.size()));
  }
  void EndNotebook(const ReadEnd &end) override {
    Add(std::string("end ") + (end.complete ? "complete" : end.reason));
  }

  std::vector<std::string> lines;

 protected:
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Sees every call, so that the reading makes each a HostCall; counts the
// data cells and breaks.
class CallCounter : public Writer {
 public:
  bool SeesCalls() const override { return true; }
  void Call(const HostCall &call) override {
    cellsAndBreaks += call.id == SO_EMIT_DATA_CELL || call.id == SO_EMIT_BREAK ? 1 : 0;
  }
  size_t cellsAndBreaks = 0;
};

// Fails to allocate at its first row.
class FailingWriter : public Writer {
 public:
  void Row(const SheetInfo &, const RowCells &) override { throw std::bad_alloc(); }
};

// Two sheets of numbers, labels and a date format, many batches long, and a
// row with a gap.
qpwb::ByteVector Notebook() {
  qpwb::NotebookBuilder b;
  b.Header().Style(0x12).Style(0x05);  // fixed with two places; a date
  for (uint8_t index = 0; index < 2; ++index) {
    qpwb::Sheet sheet;
    sheet.index = index;
    sheet.name = index == 0 ? "Numbers" : "";
    for (uint16_t row = 0; row < 700; ++row) {
      for (uint8_t col = 0; col < 9; ++col) {
        if (row == 3 && col % 2 == 1) {
          continue;
        }
        switch ((row + col) % 4) {
          case 0:
            sheet.cells.push_back(qpwb::Int(col, row, static_cast<int16_t>(row * col - 99)));
            break;
          case 1:
            sheet.cells.push_back(qpwb::Float(col, row, row / 7.0 + col, col % 2 ? 2 : 1));
            break;
          case 2:
            sheet.cells.push_back(
                qpwb::Label(col, row, "label " + std::to_string(row) + " in a longer text"));
            break;
          default:
            sheet.cells.push_back(qpwb::FormulaText(col, row, "r" + std::to_string(row)));
            break;
        }
      }
    }
    b.AddSheet(sheet);
  }
  b.Eof();
  return b.Bytes();
}

void Read(const qpwb::ByteVector &bytes, std::vector<Writer *> writers, const ReadEnd &end) {
  MemoryFile file = MakeMemoryFile(bytes.data(), bytes.size());
  ReadRequest request;
  request.fileSize = bytes.size();
  ReadNotebook(FilterApiFromGetRtns(&PxGetRtns), &file.host, request, {"notebook.qpw"}, writers);
  EndNotebook(end, writers);
}

TEST(BackgroundWriter, PassesOnWhatTheReadingWouldGiveInOrder) {
  const qpwb::ByteVector bytes = Notebook();
  const ReadEnd ends[] = {{true, ""}, {false, "it ended early"}};
  for (const ReadEnd &end : ends) {
    Recorder direct;
    Read(bytes, {&direct}, end);
    Recorder behind;
    std::unique_ptr<Writer> background = MakeBackgroundWriter({&behind});
    ASSERT_NE(background, nullptr);
    Read(bytes, {background.get()}, end);
    ASSERT_GT(direct.lines.size(), 1400u);
    EXPECT_EQ(behind.lines, direct.lines);
  }
}

TEST(DirectRoutines, CellsAndBreaksWithoutCallsGiveWhatTheCallsGive) {
  const qpwb::ByteVector bytes = Notebook();
  Recorder direct;
  Read(bytes, {&direct}, {});
  Recorder asCalls;
  CallCounter counter;
  Read(bytes, {&asCalls, &counter}, {});
  EXPECT_GT(counter.cellsAndBreaks, 2 * 700 * 9u);
  EXPECT_EQ(direct.lines, asCalls.lines);
}

TEST(BackgroundWriter, AnAllocationFailureOnItsThreadIsThrownToTheReading) {
  const qpwb::ByteVector bytes = Notebook();
  FailingWriter failing;
  std::unique_ptr<Writer> background = MakeBackgroundWriter({&failing});
  ASSERT_NE(background, nullptr);
  EXPECT_THROW(Read(bytes, {background.get()}, {}), std::bad_alloc);
}

TEST(BackgroundWriter, ADestroyedWriterThatWasNeverEndedStopsItsThread) {
  const qpwb::ByteVector bytes = Notebook();
  Recorder behind;
  {
    std::unique_ptr<Writer> background = MakeBackgroundWriter({&behind});
    ASSERT_NE(background, nullptr);
    MemoryFile file = MakeMemoryFile(bytes.data(), bytes.size());
    ReadNotebook(FilterApiFromGetRtns(&PxGetRtns), &file.host, {}, {"notebook.qpw"},
                 {background.get()});
  }
  EXPECT_EQ(behind.lines.back(), "end sheet 2");
}

}  // namespace
}  // namespace qpwhost
