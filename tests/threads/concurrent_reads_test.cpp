// Different notebooks read at once on eight threads: each read sends the calls
// of the same notebook read alone. Built with QPW_TSAN (`make test-tsan`),
// ThreadSanitizer also fails the run on any memory two reads share unordered.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "builder/graph_settings.h"
#include "builder/notebook_builder.h"
#include "read_log.h"

namespace qpwtest {
namespace {

using qpwb::ByteVector;

constexpr size_t kThreads = 8;
constexpr size_t kRounds = 3;  // reads of its notebook by each thread

// Graph type codes, two per notebook, so that every renderer family draws,
// flat and 3-D: bars, pies, stacked bars, lines (with markers, and markers
// only) and areas.
struct Kinds {
  uint16_t first;
  uint16_t second;
};
constexpr Kinds kGraphTypes[kThreads - 1] = {{1, 15}, {6, 0},  {5, 13}, {3, 2},
                                             {11, 4}, {12, 7}, {16, 9}};

// The main title of graph `g` of notebook `n`: it only reaches the drawing
// through the decoded settings.
std::string Title(int n, int g) {
  return "Notebook " + std::to_string(n) + " graph " + std::to_string(g);
}

qpwb::Graph FiguresGraph(int n, int g, uint16_t type) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = type;
  s.mainTitle.text = Title(n, g);
  s.mainTitle.fontSize = static_cast<uint16_t>(12 + n);
  s.xTitle.text = "Quarter";
  s.legendFontSize = 10;
  s.markerSwitch = 1;
  for (size_t i = 0; i < 3; ++i) {
    s.series[i].fillColour = 0x102030u * static_cast<uint32_t>(n + 1) + static_cast<uint32_t>(i);
    s.series[i].markerStyle = static_cast<uint16_t>(i + 1);
  }
  qpwb::Graph graph;
  graph.name = "G" + std::to_string(g);
  graph.categories = qpwb::Range{1, 0, 4, 0, 0, 0};
  for (uint16_t row = 1; row <= 3; ++row) {
    graph.series.push_back({qpwb::Range{1, row, 4, row, 0, 0}, "Series " + std::to_string(row)});
  }
  graph.settings = qpwb::SettingsDataBody(s);
  return graph;
}

// A sheet of figures that differ from notebook to notebook, and two graphs over it.
ByteVector GraphNotebook(int n) {
  qpwb::Sheet sheet;
  sheet.name = "Figures " + std::to_string(n);
  for (uint8_t col = 1; col <= 4; ++col) {
    sheet.cells.push_back(qpwb::Label(col, 0, "Q" + std::to_string(col)));
    for (uint16_t row = 1; row <= 3; ++row) {
      sheet.cells.push_back(qpwb::Float(col, row, 10.0 * n + 7.5 * row + col * (row + n % 3)));
    }
  }
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddGraph(FiguresGraph(n, 1, kGraphTypes[static_cast<size_t>(n)].first))
      .AddGraph(FiguresGraph(n, 2, kGraphTypes[static_cast<size_t>(n)].second))
      .AddSheet(sheet)
      .Trailer()
      .Eof();
  return nb.Bytes();
}

ByteVector SampleNotebook() {
  std::ifstream in(QPW_SAMPLE_PATH, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const CallLog &log, const std::string &text) {
  for (const std::string &line : log) {
    if (line.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Empty when the logs are equal, else where they part.
std::string FirstDifference(const CallLog &got, const CallLog &want) {
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i]) {
      return "line " + std::to_string(i) + ": " + got[i] + "\n  alone: " + want[i];
    }
  }
  if (got.size() != want.size()) {
    return std::to_string(got.size()) + " lines, alone " + std::to_string(want.size());
  }
  return "";
}

TEST(ConcurrentReads, EachReadSendsTheCallsOfItsNotebookReadAlone) {
  std::vector<ByteVector> notebooks;
  for (size_t n = 0; n + 1 < kThreads; ++n) {
    notebooks.push_back(GraphNotebook(static_cast<int>(n)));
  }
  notebooks.push_back(SampleNotebook());
  ASSERT_FALSE(notebooks.back().empty()) << QPW_SAMPLE_PATH;

  std::vector<CallLog> alone;
  for (const ByteVector &bytes : notebooks) {
    alone.push_back(ReadWithLog(bytes));
  }
  for (size_t n = 0; n + 1 < kThreads; ++n) {
    for (int g = 1; g <= 2; ++g) {
      const std::string title = Title(static_cast<int>(n), g);
      EXPECT_TRUE(Contains(alone[n], Hex(title.data(), title.size()))) << title;
    }
  }
  for (const CallLog &log : alone) {
    EXPECT_TRUE(Contains(log, "EmitBreak 2 0")) << "every read reaches the last section's end";
  }

  std::vector<std::vector<CallLog>> logs(kThreads);
  std::atomic<size_t> waiting{kThreads};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&notebooks, &logs, &waiting, t] {
      // Every thread starts its reads once all of them run.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
        std::this_thread::yield();
      }
      for (size_t round = 0; round < kRounds; ++round) {
        logs[t].push_back(ReadWithLog(notebooks[t]));
      }
    });
  }
  for (std::thread &thread : threads) {
    thread.join();
  }
  for (size_t t = 0; t < kThreads; ++t) {
    for (size_t round = 0; round < kRounds; ++round) {
      EXPECT_EQ(FirstDifference(logs[t][round], alone[t]), "")
          << "notebook " << t << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace qpwtest
