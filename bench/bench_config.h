// What the benchmark program registers and runs, from its own options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_notebooks.h"
#include "entry_point_read.h"

namespace qpwbench {

struct BenchConfig {
  std::vector<uint32_t> sizes = {10000, 100000, 1000000};  // cell records per notebook
  uint32_t chunkedSize = 100000;  // notebook size of the chunked and resume benchmarks
  std::vector<uint32_t> graphPoints = {10, 1000, 10000};
};

// What a registered benchmark measures, for the summary table.
enum class BenchKind {
  kHostRead,
  kWalk,
  kSheet,
  kChunked,
  kResumeNewBlock,
  kResumeSameBlock,
  kSettingsDecode,
  kDrawGraph
};

struct BenchEntry {
  std::string name;
  BenchKind kind = BenchKind::kSheet;
  Design design = Design::kPaged;
  NotebookShape shape;
  ReadOptions options;        // kChunked
  uint32_t depthPercent = 0;  // kResume*
  std::string family;         // kDrawGraph
  uint32_t points = 0;        // kDrawGraph
  uint64_t items = 0;         // cells (or points, or input bytes) per iteration, set by the run
  uint64_t bytes = 0;         // notebook bytes per iteration, set by the run
};

// Every benchmark registered, in registration order.
std::vector<BenchEntry> &Entries();

void RegisterSheetBenchmarks(const BenchConfig &config);
void RegisterGraphBenchmarks(const BenchConfig &config);

}  // namespace qpwbench
