// Whole notebooks read through the entry points with the kept pages give
// every host routine call exactly as the single buffer does (the trace
// lines), straight, paused at every cell and with positions saved and
// restored, over hosts that serve whole and short reads; only the host's
// read calls fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "host/session/session.h"
#include "host/write/trace.h"
#include "input/local_file.h"
#include "qpwfilter.h"
#include "support/notebook_session.h"

namespace {

using qpwtest::Lines;

// PxLocalUp, then the reader swapped for one with the single buffer alone.
void SingleBufferLocalUp(HostFile *hostFile, LocalFile **localFile, FilterState *state) {
  PxLocalUp(hostFile, localFile, state);
  if (*localFile != nullptr) {
    qpw::LocalFileClose(*localFile);
    *localFile = qpw::LocalFileOpen(hostFile, 1);
  }
}

struct Reading {
  Lines lines;
  qpwhost::SessionResult session;
  uint32_t readCalls = 0;
};

enum class Driving { kStraight, kPausedEveryCell, kSavedAndRestored };

Reading Read(const qpwb::ByteVector &bytes, bool singleBuffer, Driving driving, uint32_t maxRead) {
  qpwhost::FilterApi api = qpwtest::LinkedFilterApi();
  if (singleBuffer) {
    api.localUp = SingleBufferLocalUp;
  }
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(bytes.data(), bytes.size());
  file.maxReadBytes = maxRead;
  Reading run;
  qpwhost::SessionOptions options;
  options.observer = [&run](const qpwhost::HostCall &call) {
    run.lines.push_back(qpwhost::FormatTraceLine(call));
  };
  qpwhost::SavedPosition saved;
  uint64_t reads = 0;
  if (driving != Driving::kStraight) {
    options.pauseEvery = 1;
  }
  if (driving == Driving::kSavedAndRestored) {
    // Save every 7th pause and go back there once, 3 pauses later: the cells
    // in between are read twice, through seeks back into the sheet.
    options.onRead = [&](qpwhost::Session &session) {
      ++reads;
      if (reads % 7 == 0 && !session.finished) {
        saved = qpwhost::SavePosition(session);
      } else if (reads % 7 == 3 && reads > 7 && !session.finished) {
        qpwhost::RestorePosition(session, saved);
      }
    };
  }
  const uint32_t fileId = qpwhost::DefaultFileId(static_cast<uint16_t>(bytes[4] | bytes[5] << 8));
  run.session = qpwhost::RunSession(api, &file.host, fileId, options);
  run.readCalls = file.readCalls;
  return run;
}

void ExpectSameCalls(const qpwb::ByteVector &bytes, const std::string &what) {
  for (Driving driving :
       {Driving::kStraight, Driving::kPausedEveryCell, Driving::kSavedAndRestored}) {
    for (uint32_t maxRead : {0u, 700u}) {
      SCOPED_TRACE(what + ", driving " + std::to_string(static_cast<int>(driving)) +
                   ", host reads of at most " + std::to_string(maxRead));
      const Reading single = Read(bytes, true, driving, maxRead);
      const Reading paged = Read(bytes, false, driving, maxRead);
      ASSERT_TRUE(single.session.completed);
      ASSERT_EQ(paged.lines.size(), single.lines.size());
      for (size_t i = 0; i < single.lines.size(); ++i) {
        ASSERT_EQ(paged.lines[i], single.lines[i]) << "call " << i;
      }
      EXPECT_EQ(paged.session.reads, single.session.reads);
      EXPECT_LE(paged.readCalls, single.readCalls);
    }
  }
}

TEST(PagedReading, RandomNotebooksGiveTheSameCalls) {
  struct Case {
    uint32_t seed;
    qpwb::RandomOptions options;
  };
  const Case cases[] = {
      {1, {}},
      {2, {4, 40, 60, 300, 2}},
      {3, {2, 256, 12, 40, 0}},
      {4, {3, 8, 400, 300, 1}},
  };
  for (const Case &c : cases) {
    const qpwb::RandomNotebook nb = qpwb::MakeRandomNotebook(c.seed, c.options);
    ExpectSameCalls(nb.bytes, "seed " + std::to_string(c.seed));
  }
}

// A styled sheet whose columns lie far apart, and a graph over it: the
// reads the pages are for.
TEST(PagedReading, WideStyledSheetAndGraphGiveTheSameCallsWithFewerHostReads) {
  qpwb::NotebookBuilder b;
  b.Header(qpwb::kVersionQpw).Style(0x12, 3, 1).Style(0x32, 1, 2).Style(0x05).Font(1).Font(2);
  qpwb::Graph graph;
  graph.name = "Totals";
  graph.series.push_back({{0, 1, 0, 30, 0, 0}, ""});
  graph.series.push_back({{0, 1, 3, 30, 3, 0}, ""});
  qpwb::GraphSettings settings = qpwb::DefaultGraphSettings();
  settings.graphType = 11;
  settings.mainTitle.text = "Totals";
  graph.settings = qpwb::SettingsDataBody(settings);
  b.AddGraph(graph);
  qpwb::Sheet sheet;
  for (uint8_t col = 0; col < 64; ++col) {
    for (uint16_t row = 0; row < 120; ++row) {
      const auto style = static_cast<uint16_t>((col + row) % 4);
      if ((col + row) % 5 == 0) {
        sheet.cells.push_back(qpwb::Label(col, row, "label " + std::to_string(row), '\'', style));
      } else {
        sheet.cells.push_back(qpwb::Float(col, row, row * 1.5 + col, style));
      }
    }
  }
  b.AddSheet(sheet).Trailer().Eof();
  ExpectSameCalls(b.Bytes(), "wide sheet");
  const Reading single = Read(b.Bytes(), true, Driving::kStraight, 0);
  const Reading paged = Read(b.Bytes(), false, Driving::kStraight, 0);
  EXPECT_LT(paged.readCalls * 20, single.readCalls);
  // The graph was drawn, and going back read cells twice.
  EXPECT_NE(std::count_if(paged.lines.begin(), paged.lines.end(),
                          [](const std::string &line) {
                            return line.find("\"fn\":\"DrawOp\"") != std::string::npos;
                          }),
            0);
  EXPECT_GT(Read(b.Bytes(), false, Driving::kSavedAndRestored, 0).lines.size(),
            Read(b.Bytes(), false, Driving::kPausedEveryCell, 0).lines.size());
}

}  // namespace
