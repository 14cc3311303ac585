// A reporter that prints Google Benchmark's usual lines and keeps each
// benchmark's fastest CPU time per iteration (the machine may be shared:
// CPU time is what waits least on others), and the tables made from them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_config.h"

namespace qpwbench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // `echo`: print Google Benchmark's line for every run as well.
  explicit SummaryReporter(bool echo) : echo_(echo) {}

  bool ReportContext(const Context &context) override;
  void ReportRuns(const std::vector<Run> &reports) override;

  // CPU seconds per iteration of the fastest repetition, by benchmark name.
  const std::map<std::string, double> &Times() const { return times_; }

  // Runs that reported an error (a notebook that did not read as it should).
  int Errors() const { return errors_; }

 private:
  bool echo_;
  int errors_ = 0;
  std::map<std::string, double> times_;
};

// The tables of one run: throughput and ratio to the bare walk, time per
// cell across sizes, chunked reading, resuming, and the graph benchmarks.
void PrintSummary(const BenchConfig &config, const std::map<std::string, double> &times,
                  std::FILE *out);

}  // namespace qpwbench
