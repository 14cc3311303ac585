// Random notebooks read through the linked library by the session driver:
// pausing, saving and restoring a position do not change what is delivered.
#include "support/notebook_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builder/random_notebook.h"
#include "core/filter_state.h"
#include "host/session/session.h"
#include "host/write/trace.h"

namespace qpwtest {
namespace {

using qpwhost::SavedPosition;
using qpwhost::Session;
using qpwhost::SessionOptions;

constexpr uint32_t kSeeds = 24;
const qpwb::RandomOptions kShape = {4, 12, 40, 300, 2};

// The calls that do not depend on how the reading was cut into reads: no
// QueryHost, break answers dropped. A data cell is compared by its decoded
// fields, an empty one by its kind: the library leaves their other bytes as
// the cell sent before left them, which differs after a restore.
Lines Comparable(const Lines &lines, size_t from = 0) {
  Lines out;
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string &line = lines[i];
    if (line.rfind(R"({"fn":"QueryHost")", 0) == 0) {
      continue;
    }
    if (line.rfind(R"({"fn":"EmitDataCell","kind":9,)", 0) == 0) {
      out.push_back("empty cell");
    } else if (line.rfind(R"({"fn":"EmitDataCell")", 0) == 0) {
      out.push_back(line.substr(0, line.find(R"(,"hex")")));
    } else if (line.rfind(R"({"fn":"EmitBreak")", 0) == 0) {
      out.push_back(line.substr(0, line.find(R"(,"ret")")));
    } else {
      out.push_back(line);
    }
  }
  return out;
}

TEST(NotebookSession, PausedReadingDeliversTheSameCalls) {
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const qpwb::RandomNotebook nb = qpwb::MakeRandomNotebook(seed, kShape);
    const TraceResult straight = TraceNotebook(nb.bytes);
    ASSERT_EQ(straight.openResult, 0) << seed;
    ASSERT_TRUE(straight.session.completed) << seed;
    EXPECT_EQ(straight.session.sections.size(), nb.sheets.size() + nb.graphs.size()) << seed;
    EXPECT_EQ(straight.session.userValueFaults, 0u);
    for (uint32_t every : {1u, 7u}) {
      SessionOptions options;
      options.pauseEvery = every;
      const TraceResult paused = TraceNotebook(nb.bytes, 0, options);
      ASSERT_TRUE(paused.session.completed) << seed;
      EXPECT_GT(paused.session.reads, straight.session.reads) << seed;
      EXPECT_EQ(Comparable(paused.lines), Comparable(straight.lines)) << seed << " " << every;
    }
  }
}

TEST(NotebookSession, RestoredPositionsReadOnAsBefore) {
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const qpwb::RandomNotebook nb = qpwb::MakeRandomNotebook(seed, kShape);
    const uint64_t saveAt = 1 + seed * 3;
    SessionOptions options;
    options.pauseEvery = 5;
    const TraceResult plain = TraceNotebook(nb.bytes, 0, options);
    // Save after read saveAt, read on for 20 reads, restore in the same block.
    Lines lines;
    SavedPosition saved;
    size_t savedLine = 0;
    size_t restoredLine = 0;
    options.observer = [&lines](const qpwhost::HostCall &call) {
      lines.push_back(qpwhost::FormatTraceLine(call));
    };
    options.onRead = [&](Session &session) {
      if (session.result->reads == saveAt) {
        saved = SavePosition(session);
        savedLine = lines.size();
      } else if (session.result->reads == saveAt + 20) {
        EXPECT_EQ(RestorePosition(session, saved), 0);
        restoredLine = lines.size();
      }
    };
    const TraceResult twice = TraceNotebook(nb.bytes, 0, options);
    ASSERT_TRUE(twice.session.completed) << seed;
    if (restoredLine == 0) {
      continue;  // the notebook ended before the restore
    }
    const Lines tail = Comparable(plain.lines, savedLine);
    EXPECT_EQ(Comparable(lines, restoredLine), tail) << seed;

    // The same position restored into a new block, right after its open, to
    // the end of the notebook, graph sections included.
    SessionOptions resumed;
    resumed.pauseEvery = 5;
    resumed.resumeFrom = &saved;
    const TraceResult fresh = TraceNotebook(nb.bytes, 0, resumed);
    ASSERT_TRUE(fresh.session.completed) << seed;
    EXPECT_EQ(Comparable(fresh.lines), tail) << seed;
  }
}

// Every position at the start of a graph section, restored into a new block:
// the graphs read the cells of the sheets the new block has not set up.
TEST(NotebookSession, GraphStartsRestoredIntoANewBlock) {
  size_t restores = 0;
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const qpwb::RandomNotebook nb = qpwb::MakeRandomNotebook(seed, kShape);
    Lines lines;
    std::vector<std::pair<SavedPosition, size_t>> starts;  // and the lines before it
    SessionOptions options;
    options.pauseEvery = 5;
    options.observer = [&lines](const qpwhost::HostCall &call) {
      lines.push_back(qpwhost::FormatTraceLine(call));
    };
    options.onRead = [&](Session &session) {
      if (!session.sectionStarted && !session.finished &&
          session.state->section.sectionType == QPW_SECTION_GRAPH) {
        starts.emplace_back(SavePosition(session), lines.size());
      }
    };
    const TraceResult straight = TraceNotebook(nb.bytes, 0, options);
    ASSERT_TRUE(straight.session.completed) << seed;
    ASSERT_EQ(starts.size(), nb.graphs.size()) << seed;
    for (const auto &[saved, savedLine] : starts) {
      SessionOptions resumed;
      resumed.pauseEvery = 5;
      resumed.resumeFrom = &saved;
      const TraceResult fresh = TraceNotebook(nb.bytes, 0, resumed);
      ASSERT_TRUE(fresh.session.completed) << seed;
      EXPECT_EQ(Comparable(fresh.lines), Comparable(lines, savedLine)) << seed << " " << savedLine;
      ++restores;
    }
  }
  EXPECT_EQ(restores, kSeeds * static_cast<size_t>(kShape.graphs));
}

}  // namespace
}  // namespace qpwtest
