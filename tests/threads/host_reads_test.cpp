// Notebooks read at once on eight threads through the host library: every
// routine call finds its own read's handler in the process-wide registry
// while other threads install and remove theirs, and each read traces the
// calls of its notebook read alone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "builder/random_notebook.h"
#include "support/notebook_session.h"

namespace qpwtest {
namespace {

constexpr size_t kThreads = 8;
constexpr size_t kRounds = 4;  // reads of its notebook by each thread

TEST(ConcurrentHostReads, EachReadReachesItsOwnHandler) {
  std::vector<qpwb::ByteVector> notebooks;
  std::vector<Lines> alone;
  for (uint32_t t = 0; t < kThreads; ++t) {
    qpwb::RandomOptions options;
    options.graphs = 1;
    notebooks.push_back(qpwb::MakeRandomNotebook(100 + t, options).bytes);
    alone.push_back(TraceNotebook(notebooks.back()).lines);
    ASSERT_FALSE(alone.back().empty());
  }

  std::vector<std::vector<TraceResult>> reads(kThreads);
  std::atomic<size_t> waiting{kThreads};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&notebooks, &reads, &waiting, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
        std::this_thread::yield();
      }
      for (size_t round = 0; round < kRounds; ++round) {
        reads[t].push_back(TraceNotebook(notebooks[t]));
      }
    });
  }
  for (std::thread &thread : threads) {
    thread.join();
  }
  for (size_t t = 0; t < kThreads; ++t) {
    for (size_t round = 0; round < kRounds; ++round) {
      EXPECT_EQ(reads[t][round].session.userValueFaults, 0u) << "notebook " << t;
      EXPECT_TRUE(reads[t][round].session.completed) << "notebook " << t;
      EXPECT_EQ(reads[t][round].lines, alone[t]) << "notebook " << t << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace qpwtest
