// Hostile notebooks whose reading must stay within a small multiple of their
// size: the host's read calls and the bytes it serves, and the PxStreamRead
// calls a host needs to reach the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "host/file/memory_file.h"
#include "host/session/session.h"
#include "qpwfilter.h"
#include "support/notebook_session.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;

constexpr uint64_t kBufferBytes = 2048;

struct Work {
  int16_t openResult = 0;
  // The reading reached its end: the last section's break, or a section
  // that could not be set up.
  bool ended = false;
  uint64_t sections = 0;
  uint64_t hostReads = 0;
  uint64_t bytesServed = 0;
  uint64_t streamReads = 0;
  uint64_t cellBreaks = 0;
};

Work ReadAll(const ByteVector &bytes, uint32_t pauseEvery = 0) {
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  Work work;
  qpwhost::SessionOptions options;
  options.pauseEvery = pauseEvery;
  options.observer = [&work](const qpwhost::HostCall &call) {
    if (call.id == SO_EMIT_BREAK && call.args[0] == QPW_BREAK_CELL) {
      ++work.cellBreaks;
    }
  };
  const qpwhost::SessionResult r =
      qpwhost::RunSession(qpwtest::LinkedFilterApi(), &file.host, 0, options);
  work.openResult = r.openResult;
  work.ended = r.completed || r.sectionFailed;
  work.hostReads = file.readCalls;
  work.bytesServed = file.bytesServed;
  work.streamReads = r.reads;
  work.sections = r.sections.size();
  return work;
}

struct Case {
  std::string name;
  ByteVector bytes;
};

qpwb::Sheet OneCellSheet() {
  return {0, "", {qpwb::Int(0, 0, 1)}};
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const uint16_t type : std::vector<uint16_t>{0x1234, 150, 204, 207, 230, 601, 799, 907}) {
    // A record whose length field runs 65535 bytes past the end of the file,
    // where each reader meets it: the pre-scan, the sheet header.
    NotebookBuilder nb;
    nb.Header();
    if (type == 150 || type == 204 || type == 907) {
      nb.SheetBegin(0);
    }
    nb.RecordWithLength(type, 65535, {1, 2, 3});
    cases.push_back({"length 65535 at the end, type " + std::to_string(type), nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header().AddSheet(OneCellSheet()).Trailer().RecordWithLength(0x1234, 65535, {1});
    cases.push_back({"length 65535 after the trailer", nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header().SheetBegin(0).Dimensions({{0, 0}});
    nb.RecordWithLength(qpwb::kLabelCell, 65535, {0, 0, 0, 0, 0, 0, '\''});
    cases.push_back({"label cell of length 65535 at the end", nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header().SheetBegin(0).Dimensions({{3, 200}});
    for (uint16_t row = 0; row < 200; ++row) {
      nb.CellRecord(qpwb::Float(0, row, row));
    }
    cases.push_back({"sheet-begin with no end", nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header();
    for (int i = 0; i < 8000; ++i) {
      nb.GraphName("g" + std::to_string(i));
    }
    nb.AddSheet(OneCellSheet()).Trailer().Eof();
    cases.push_back({"8000 graph definitions without graph-end records", nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header();
    for (int i = 0; i < 4000; ++i) {
      nb.GraphName("g").RangeRecord(qpwb::kSeriesRange, {0, 0, 0, 63, 0, 0}).GraphEnd();
    }
    qpwb::Sheet sheet;
    for (uint16_t row = 0; row < 64; ++row) {
      sheet.cells.push_back(qpwb::Int(0, row, static_cast<int16_t>(row)));
    }
    nb.AddSheet(sheet).Trailer().Eof();
    cases.push_back({"4000 graphs over one small sheet", nb.Bytes()});
  }
  {
    // A settings-data record whose code stream never sends the end code and
    // never resets: the dictionary fills up.
    NotebookBuilder nb;
    nb.Header().GraphName("g").Record(qpwb::kGraphSettings);
    nb.Record(qpwb::kSettingsData, ByteVector(65535, 0x00)).GraphEnd();
    nb.AddSheet(OneCellSheet()).Trailer().Eof();
    cases.push_back({"settings record that never ends", nb.Bytes()});
  }
  {
    NotebookBuilder nb;
    nb.Header().GraphName("g").Record(qpwb::kGraphSettings);
    nb.RecordWithLength(qpwb::kSettingsData, 65535, {0x80, 0x40});
    cases.push_back({"settings record cut by the end of the file", nb.Bytes()});
  }
  {
    // Positions that point back: column-width records out of order, cells of
    // a column whose rows run backwards, graph-end scans over bytes that look
    // like the record it seeks, and one sheet index set up again and again.
    NotebookBuilder nb;
    nb.Header();
    ByteVector lookalike;
    for (int i = 0; i < 500; ++i) {
      lookalike.insert(lookalike.end(), {0x24, 0x03, 0x30, 0x00, 0x24, 0x24, 0x03, 0x11, 0x00});
    }
    nb.GraphName("g").RangeRecord(qpwb::kSeriesRange, {0, 0, 0, 9, 0, 0}).GraphEnd(lookalike);
    for (int sheet = 0; sheet < 300; ++sheet) {
      nb.SheetBegin(0).ColumnWidth(5, 720).ColumnWidth(2, 720).Dimensions({{6, 10}});
      for (int row = 9; row >= 0; --row) {
        nb.CellRecord(qpwb::Int(0, static_cast<uint16_t>(row), 1));
      }
      nb.SheetEnd();
    }
    cases.push_back({"cyclic-looking positions", nb.Trailer().Eof().Bytes()});
  }
  return cases;
}

// Each read of a hostile notebook ends, and the host's read calls stay within
// a few per section plus a small fraction of the file's size: no reader loops
// past the end of the file and no section reads the notebook from the start.
TEST(BoundedWork, ReadingStaysWithinASmallMultipleOfTheFileSize) {
  for (const Case &c : Cases()) {
    SCOPED_TRACE(c.name);
    const Work w = ReadAll(c.bytes);
    const uint64_t size = c.bytes.size();
    const uint64_t readBound = 64 + size / 64 + 4 * w.sections;
    EXPECT_LE(w.hostReads, readBound);
    EXPECT_LE(w.bytesServed, kBufferBytes * readBound);
    if (w.openResult == 0) {
      EXPECT_TRUE(w.ended);
      EXPECT_LE(w.streamReads, w.sections + 1);
    }
  }
}

// With a pause after every cell, a host needs one read per cell and section.
TEST(BoundedWork, PausedReadingTakesOneReadPerCell) {
  for (const Case &c : Cases()) {
    SCOPED_TRACE(c.name);
    const Work w = ReadAll(c.bytes, 1);
    if (w.openResult == 0) {
      EXPECT_TRUE(w.ended);
      EXPECT_LE(w.streamReads, w.cellBreaks + w.sections + 1);
    }
  }
}

// A graph definition without its graph-end record ends where the next
// definition begins: each keeps its own name and series.
TEST(BoundedWork, DefinitionWithoutGraphEndStopsAtTheNextGraphName) {
  NotebookBuilder nb;
  nb.Header().GraphName("first").SeriesCount(1);
  nb.AddGraph({"second", std::nullopt, std::nullopt, {}, std::nullopt});
  nb.AddSheet(OneCellSheet()).Trailer().Eof();
  const qpwtest::TraceResult r = qpwtest::TraceNotebook(nb.Bytes());
  ASSERT_EQ(r.openResult, 0);
  std::vector<std::string> names;
  for (const std::string &line : r.lines) {
    if (line.rfind(R"({"fn":"SetSectionName","name":"Sheet)", 0) != 0 &&
        line.rfind(R"({"fn":"SetSectionName")", 0) == 0) {
      names.push_back(line);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       R"({"fn":"SetSectionName","name":"first","texthex":"6669727374"})",
                       R"({"fn":"SetSectionName","name":"second","texthex":"7365636f6e64"})"}));
}

}  // namespace
