// Resumable reading as a property: a host that saves a position after any
// read, reads on and restores it, in the same state block or in a new one
// after opening the notebook there, receives from the restored point exactly
// what a straight read delivers from the saved point.
//
// Compared are the calls without the column queries (a host asks again at
// the start of every read) and without the breaks' answers; an empty cell
// counts by its kind alone and an integer cell by the bytes it defines,
// because the rest of those records keeps what earlier cells left there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "core/byte_order.h"
#include "host/memory_file.h"
#include "host/session.h"
#include "host/trace.h"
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
// then restores the same position into a new block. Both must continue as
// the straight read does from the saved point.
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
}

void CheckNotebook(const std::vector<uint8_t> &bytes, uint64_t saveStride) {
  const Reader reader{bytes};
  Content straight;
  reader.Run({}, &straight);
  for (const uint32_t pauseEvery : {1u, 5u}) {
    // Count the reads of a run with these pauses, then save after every
    // saveStride-th of them (the first and the last among them).
    uint64_t reads = 0;
    SessionOptions counting;
    counting.pauseEvery = pauseEvery;
    counting.onRead = [&reads](Session &) { ++reads; };
    Content ignored;
    reader.Run(counting, &ignored);
    for (uint64_t saveAt = 1; saveAt <= reads; saveAt += saveStride) {
      CheckResume(bytes, pauseEvery, saveAt, 3, straight);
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

TEST(Resume, RandomNotebooks) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    qpwb::RandomOptions options;
    options.maxSheets = 3;
    options.maxColumns = 6;
    options.maxRows = 12;
    const qpwb::RandomNotebook notebook = qpwb::MakeRandomNotebook(seed, options);
    CheckNotebook(notebook.bytes, 7);
  }
}

}  // namespace
