// Resumable reading as a property: a host that saves a position after any
// read, reads on and restores it, in the same state block or in a new one
// after opening the notebook there, receives from the restored point exactly
// what a straight read delivers from the saved point.
//
// Compared are the calls without the column queries (a host asks again at
// the start of every read) and without the breaks' answers; an empty cell
// counts by its kind alone and an integer cell by the bytes it defines,
// because the rest of those records keeps what earlier cells left there. A
// brush is compared by what it paints: the fields a hollow or solid brush
// does not use keep what an earlier graph left in them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "core/byte_order.h"
#include "core/filter_state.h"
#include "host/check/check_resume.h"
#include "host/file/memory_file.h"
#include "host/session/session.h"
#include "host/write/trace.h"
#include "sheet/sheet_fixtures.h"
#include "support/notebook_session.h"

namespace {

using qpwhost::HostCall;
using qpwhost::SavedPosition;
using qpwhost::Session;
using qpwhost::SessionOptions;
using Content = std::vector<std::string>;

// The part of a call that a restored read must repeat.
bool ContentOf(const HostCall &call, std::string *out) {
  if (call.id == SO_QUERY_HOST) {
    return false;
  }
  HostCall shown = call;
  shown.result = 0;
  if (call.id == SO_EMIT_DATA_CELL && shown.record.size() == QPW_DATA_CELL_SIZE) {
    const uint16_t kind = qpw::GetU16(shown.record.data(), QPW_CELL_KIND);
    if (kind == QPW_CELL_EMPTY) {
      shown.record.assign(QPW_DATA_CELL_SIZE, 0);
      qpw::PutU16(shown.record.data(), QPW_CELL_KIND, kind);
    } else if (kind == QPW_CELL_INTEGER) {
      qpw::PutU32(shown.record.data(), QPW_CELL_VALUE + 4, 0);
    }
  } else if (call.id == SO_DRAW_ATTR) {
    shown.record = qpwhost::DefinedBytes(call);
  }
  *out = qpwhost::FormatTraceLine(shown);
  return true;
}

struct Reader {
  const std::vector<uint8_t> &bytes;

  // Runs a session; every call's content lands in *content.
  void Run(SessionOptions options, Content *content) const {
    qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
    options.observer = [content](const HostCall &call) {
      std::string line;
      if (ContentOf(call, &line)) {
        content->push_back(line);
      }
    };
    const uint16_t version = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    const auto result = qpwhost::RunSession(qpwtest::LinkedFilterApi(), &file.host,
                                            qpwhost::DefaultFileId(version), options);
    ASSERT_EQ(result.openResult, 0);
    ASSERT_TRUE(result.completed);
  }
};

Content Slice(const Content &c, size_t from, size_t to) {
  return Content(c.begin() + static_cast<std::ptrdiff_t>(from),
                 c.begin() + static_cast<std::ptrdiff_t>(to));
}

// Saves after read `saveAt` of a host pausing every `pauseEvery` cells, reads
// `readOn` reads further, restores into the same block, and reads to the end;
// then restores the same position into a new block, and into a block that has
// made only its first read. All must continue as the straight read does from
// the saved point.
void CheckResume(const std::vector<uint8_t> &bytes, uint32_t pauseEvery, uint64_t saveAt,
                 uint64_t readOn, const Content &straight) {
  SCOPED_TRACE(testing::Message() << "pause every " << pauseEvery << ", save after read " << saveAt
                                  << ", read on " << readOn);
  const Reader reader{bytes};
  Content content;
  SavedPosition saved;
  size_t savedAt = 0;
  size_t restoredAt = 0;
  bool restored = false;
  uint64_t reads = 0;
  SessionOptions options;
  options.pauseEvery = pauseEvery;
  options.onRead = [&](Session &session) {
    ++reads;
    if (reads == saveAt) {
      saved = qpwhost::SavePosition(session);
      savedAt = content.size();
    } else if (reads > saveAt && !restored && (reads == saveAt + readOn || session.finished)) {
      ASSERT_EQ(qpwhost::RestorePosition(session, saved), 0);
      restoredAt = content.size();
      restored = true;
    }
  };
  reader.Run(options, &content);
  if (reads < saveAt) {
    return;
  }
  if (restored) {
    ASSERT_LE(restoredAt, straight.size());
    EXPECT_EQ(Slice(content, 0, restoredAt), Slice(straight, 0, restoredAt));
    EXPECT_EQ(Slice(content, restoredAt, content.size()), Slice(straight, savedAt, straight.size()))
        << "same block";
  }
  Content resumed;
  SessionOptions again;
  again.pauseEvery = pauseEvery;
  again.resumeFrom = &saved;
  reader.Run(again, &resumed);
  EXPECT_EQ(resumed, Slice(straight, savedAt, straight.size())) << "new block";

  if (saveAt > 1) {
    Content ahead;
    size_t jumpedAt = 0;
    SessionOptions behind;
    behind.pauseEvery = pauseEvery;
    behind.onRead = [&](Session &session) {
      if (session.result->reads == 1) {
        ASSERT_EQ(qpwhost::RestorePosition(session, saved), 0);
        jumpedAt = ahead.size();
      }
    };
    reader.Run(behind, &ahead);
    EXPECT_EQ(Slice(ahead, jumpedAt, ahead.size()), Slice(straight, savedAt, straight.size()))
        << "block behind the position";
  }
}

// Where a read of a host pausing every `pauseEvery` cells ended.
struct ReadEnd {
  int section = 0;              // the session's section after the read
  bool sectionStarted = false;  // false: the read ended that section before
  bool graphNext = false;       // a graph section is pending
};

std::vector<ReadEnd> ReadEnds(const Reader &reader, uint32_t pauseEvery) {
  std::vector<ReadEnd> ends;
  SessionOptions counting;
  counting.pauseEvery = pauseEvery;
  counting.onRead = [&ends](Session &session) {
    ends.push_back({session.section, session.sectionStarted,
                    session.state->section.sectionType == QPW_SECTION_GRAPH});
  };
  Content ignored;
  reader.Run(counting, &ignored);
  return ends;
}

// Saves after every saveStride-th read (the first and the last among them)
// and after every read that leaves a graph section pending.
void CheckNotebook(const std::vector<uint8_t> &bytes, uint64_t saveStride) {
  const Reader reader{bytes};
  Content straight;
  reader.Run({}, &straight);
  for (const uint32_t pauseEvery : {1u, 5u}) {
    const std::vector<ReadEnd> ends = ReadEnds(reader, pauseEvery);
    const uint64_t reads = ends.size();
    for (uint64_t saveAt = 1; saveAt <= reads; ++saveAt) {
      const ReadEnd &end = ends[static_cast<size_t>(saveAt - 1)];
      if ((saveAt - 1) % saveStride == 0 || (!end.sectionStarted && end.graphNext)) {
        CheckResume(bytes, pauseEvery, saveAt, 3, straight);
      }
    }
    CheckResume(bytes, pauseEvery, reads, 1, straight);
  }
}

TEST(Resume, SmallNotebookFromEveryRead) {
  qpwb::Sheet first = qpwtest::SheetOf(
      0,
      {qpwb::Int(0, 0, 1), qpwb::Float(0, 2, 2.5, 2), qpwb::Label(2, 0, std::string(300, 'L'), '"'),
       qpwb::FormulaText(2, 1, "text", '\''), qpwb::Formula(2, 2, 0.25, 1), qpwb::Blank(1, 1)});
  qpwb::Sheet empty = qpwtest::SheetOf(3, {});
  qpwb::Sheet last = qpwtest::SheetOf(7, {qpwb::Int(1, 0, 5), qpwb::Int(0, 1, 6)}, "Last");
  qpwb::NotebookBuilder nb;
  nb.Header().Style(0x12, 0x01, 1).Style(0x0A).Font(0x01);
  nb.AddSheet(first).AddSheet(empty).AddSheet(last).Trailer().Eof();
  CheckNotebook(nb.Bytes(), 1);
}

TEST(Resume, FirstSheetRestoredIntoANewBlock) {
  // Sheet index 0 is the index a fresh block would take as built.
  qpwb::NotebookBuilder nb;
  nb.Header().AddSheet(qpwtest::SheetOf(0, {qpwb::Int(0, 0, 1), qpwb::Int(0, 1, 2)})).Eof();
  const Reader reader{nb.Bytes()};
  Content straight;
  reader.Run({}, &straight);
  CheckResume(nb.Bytes(), 1, 1, 1, straight);
}

// Graphs drawn from the first of two sheets: a position restored into a new
// block at a cell of the second sheet, or at the start of either graph, draws
// them from the first sheet's cells as the straight read does.
qpwb::Graph GraphOver(const qpwb::Sheet &data, uint16_t type) {
  qpwb::GraphSettings settings = qpwb::DefaultGraphSettings();
  settings.graphType = type;
  settings.series[0].fillColour = 0x3060C0;
  settings.series[1].fillPattern = 7;  // hatched
  qpwb::Graph graph;
  graph.name = "G" + std::to_string(type);
  for (const uint16_t row : {uint16_t{0}, uint16_t{1}}) {
    graph.series.push_back({qpwb::Range{0, row, 2, row, data.index, data.index}, ""});
  }
  graph.settings = qpwb::SettingsDataBody(settings);
  return graph;
}

size_t DrawOps(const Content &content) {
  size_t n = 0;
  for (const std::string &line : content) {
    if (line.rfind(R"({"fn":"DrawOp")", 0) == 0) {
      ++n;
    }
  }
  return n;
}

TEST(Resume, GraphsAfterANewBlockRestoreReadTheirSheet) {
  qpwb::Sheet data =
      qpwtest::SheetOf(2, {qpwb::Int(0, 0, 40), qpwb::Float(1, 0, 75.5), qpwb::Int(2, 0, 20),
                           qpwb::Int(0, 1, 10), qpwb::Int(1, 1, 60), qpwb::Int(2, 1, 35)});
  qpwb::Sheet other = qpwtest::SheetOf(
      5, {qpwb::Int(0, 0, 1), qpwb::Int(1, 0, 2), qpwb::Int(0, 1, 3), qpwb::Int(1, 1, 4)});
  qpwb::NotebookBuilder nb;
  nb.Header();
  nb.AddGraph(GraphOver(data, 1)).AddGraph(GraphOver(data, 5));  // bars, lines with markers
  nb.AddSheet(data).AddSheet(other).Trailer().Eof();
  const Reader reader{nb.Bytes()};
  Content straight;
  reader.Run({}, &straight);
  // The graphs found their values: a bar or a line point for every cell.
  EXPECT_GT(DrawOps(straight), 12u);

  const std::vector<ReadEnd> ends = ReadEnds(reader, 1);
  int secondSheetCells = 0;
  int graphStarts = 0;
  for (uint64_t saveAt = 1; saveAt <= ends.size(); ++saveAt) {
    const ReadEnd &end = ends[static_cast<size_t>(saveAt - 1)];
    const bool secondSheetCell = end.section == 1 && end.sectionStarted;
    const bool graphStart = !end.sectionStarted && end.graphNext;
    if (secondSheetCell || graphStart) {
      secondSheetCells += secondSheetCell ? 1 : 0;
      graphStarts += graphStart ? 1 : 0;
      CheckResume(nb.Bytes(), 1, saveAt, 1, straight);
    }
  }
  EXPECT_EQ(secondSheetCells, 4);
  EXPECT_EQ(graphStarts, 2);
}

// The graphs' data on the second of three sheets, the third with the first's
// index: a block that has read only the first sheet's first cell and is given
// a position at a cell of the third sheet or at a graph's start reads on as
// the straight read does (its column index is of another sheet of the same
// index, and it never set the data sheet up).
TEST(Resume, PositionAheadOfTheBlockReadsOnAsBefore) {
  qpwb::Sheet data = qpwtest::SheetOf(
      3, {qpwb::Int(0, 0, 40), qpwb::Int(1, 0, 75), qpwb::Int(2, 0, 20), qpwb::Int(0, 1, 10)});
  qpwb::NotebookBuilder nb;
  nb.Header().AddGraph(GraphOver(data, 1)).AddGraph(GraphOver(data, 6));  // bars, stacked bars
  nb.AddSheet(qpwtest::SheetOf(1, {qpwb::Int(0, 0, 1), qpwb::Int(1, 0, 2)}))
      .AddSheet(data)
      .AddSheet(qpwtest::SheetOf(1, {qpwb::Int(0, 0, 5), qpwb::Int(0, 1, 6), qpwb::Int(0, 2, 7)}))
      .Trailer()
      .Eof();
  const Reader reader{nb.Bytes()};
  Content straight;
  reader.Run({}, &straight);
  EXPECT_GT(DrawOps(straight), 12u);
  const std::vector<ReadEnd> ends = ReadEnds(reader, 1);
  int checked = 0;
  for (uint64_t saveAt = 1; saveAt <= ends.size(); ++saveAt) {
    const ReadEnd &end = ends[static_cast<size_t>(saveAt - 1)];
    if ((end.section == 2 && end.sectionStarted) || (!end.sectionStarted && end.graphNext)) {
      CheckResume(nb.Bytes(), 1, saveAt, 1, straight);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 5);  // three cells, two graph starts
}

// A position in the first of two sheets with the same index, restored into
// the block once it has read into the second: the column index built for the
// second is not the first's.
TEST(Resume, SheetsSharingAnIndexResumeIntoTheSameBlock) {
  qpwb::NotebookBuilder nb;
  nb.Header()
      .AddSheet(qpwtest::SheetOf(1, {qpwb::Int(0, 0, 1), qpwb::Int(1, 0, 2), qpwb::Int(1, 1, 3)}))
      .AddSheet(qpwtest::SheetOf(1, {qpwb::Int(0, 0, 5), qpwb::Int(0, 1, 6), qpwb::Int(1, 1, 7)}))
      .Eof();
  const Reader reader{nb.Bytes()};
  Content straight;
  reader.Run({}, &straight);
  for (const uint64_t readOn : {5u, 7u}) {  // into the second sheet, to its end
    CheckResume(nb.Bytes(), 1, 1, readOn, straight);
  }
}

TEST(Resume, RandomNotebooks) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    qpwb::RandomOptions options;
    options.maxSheets = 3;
    options.maxColumns = 6;
    options.maxRows = 12;
    options.graphs = static_cast<int>(seed % 3);
    const qpwb::RandomNotebook notebook = qpwb::MakeRandomNotebook(seed, options);
    CheckNotebook(notebook.bytes, 7);
  }
}

}  // namespace
