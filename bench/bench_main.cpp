// The benchmark program. Besides Google Benchmark's own flags:
//   --sizes=N,N,...     cell records of the notebooks of the size tables
//                       (default 10000,100000,1000000)
//   --chunked-size=N    notebook size of the chunked and resume benchmarks (100000)
//   --graph-points=N,N  cells of the data sheets of the graph benchmarks
//                       (default 10,1000,10000)
//   --counts            print the exact host-operation and memory counts and stop;
//                       exit 1 when a read's allocations or peak memory grow with
//                       the notebook
//   --once=LABEL        read notebook LABEL (e.g. wide/100k/styled) once and
//                       walk it once, for callgrind, and stop
//   --design=single|paged   the reader of --once (default paged)
//   --pause=N           --once pauses after every Nth cell (default: never)
//   --save-restore      --once saves and restores the position at every pause
//   --quiet             print only the summary tables, not every run
//   --write=LABEL:PATH  write notebook LABEL to the file PATH, for the runs of
//                       qpwview in bench/writers.sh, and stop
// After the benchmarks it prints the summary tables; it exits 1 when a
// benchmark reported an error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_config.h"
#include "counts.h"
#include "summary.h"

namespace {

using qpwbench::BenchConfig;

std::vector<uint32_t> ParseSizes(const char *text) {
  std::vector<uint32_t> sizes;
  while (*text != 0) {
    char *end = nullptr;
    sizes.push_back(static_cast<uint32_t>(std::strtoul(text, &end, 10)));
    text = *end == ',' ? end + 1 : end;
    if (end == text && *end != 0) {
      break;
    }
  }
  return sizes;
}

bool FindNotebook(const BenchConfig &config, const std::string &label,
                  qpwbench::NotebookShape *shape) {
  std::vector<uint32_t> sizes = config.sizes;
  sizes.push_back(config.chunkedSize);
  for (uint32_t size : sizes) {
    for (auto layout : {qpwbench::Layout::kNarrow, qpwbench::Layout::kWide}) {
      for (bool styles : {true, false}) {
        const qpwbench::NotebookShape candidate{layout, size, styles};
        if (qpwbench::NotebookLabel(candidate) == label) {
          *shape = candidate;
          return true;
        }
      }
    }
  }
  return false;
}

// One read and one walk, for an instruction count.
int ReadOnce(const BenchConfig &config, const std::string &label,
             const qpwbench::ReadOptions &options) {
  qpwbench::NotebookShape shape;
  if (!FindNotebook(config, label, &shape)) {
    std::fprintf(stderr, "qpw_bench: no notebook %s\n", label.c_str());
    return 1;
  }
  const qpwbench::BenchNotebook &nb = qpwbench::GetNotebook(shape);
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  qpwbench::ReadThroughEntryPoints(&file, nb.fileId, options);
  file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  qpwbench::WalkRecords(&file, options.design);
  std::printf("%s: %llu cells delivered, %u cell records, %zu bytes\n", label.c_str(),
              static_cast<unsigned long long>(nb.positions), nb.cellRecords, nb.bytes.size());
  return 0;
}

// The notebook's bytes into a file.
int WriteNotebook(const BenchConfig &config, const std::string &labelAndPath) {
  const size_t colon = labelAndPath.find(':');
  qpwbench::NotebookShape shape;
  if (colon == std::string::npos || !FindNotebook(config, labelAndPath.substr(0, colon), &shape)) {
    std::fprintf(stderr, "qpw_bench: --write takes LABEL:PATH of a notebook, not %s\n",
                 labelAndPath.c_str());
    return 1;
  }
  const qpwbench::BenchNotebook &nb = qpwbench::GetNotebook(shape);
  const std::string path = labelAndPath.substr(colon + 1);
  std::FILE *out = std::fopen(path.c_str(), "wb");
  bool ok =
      out != nullptr && std::fwrite(nb.bytes.data(), 1, nb.bytes.size(), out) == nb.bytes.size();
  ok = out != nullptr && std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "qpw_bench: %s: cannot be written\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  BenchConfig config;
  bool countsOnly = false;
  bool quiet = false;
  std::string once;
  std::string write;
  qpwbench::ReadOptions onceOptions;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    if (std::strncmp(arg, "--sizes=", 8) == 0) {
      config.sizes = ParseSizes(arg + 8);
    } else if (std::strncmp(arg, "--graph-points=", 15) == 0) {
      config.graphPoints = ParseSizes(arg + 15);
    } else if (std::strncmp(arg, "--chunked-size=", 15) == 0) {
      config.chunkedSize = static_cast<uint32_t>(std::strtoul(arg + 15, nullptr, 10));
    } else if (std::strcmp(arg, "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(arg, "--counts") == 0) {
      countsOnly = true;
    } else if (std::strncmp(arg, "--write=", 8) == 0) {
      write = arg + 8;
    } else if (std::strncmp(arg, "--once=", 7) == 0) {
      once = arg + 7;
    } else if (std::strcmp(arg, "--design=single") == 0) {
      onceOptions.design = qpwbench::Design::kSingleBuffer;
    } else if (std::strcmp(arg, "--design=paged") == 0) {
      onceOptions.design = qpwbench::Design::kPaged;
    } else if (std::strncmp(arg, "--pause=", 8) == 0) {
      onceOptions.pauseEvery = static_cast<uint32_t>(std::strtoul(arg + 8, nullptr, 10));
    } else if (std::strcmp(arg, "--save-restore") == 0) {
      onceOptions.saveRestore = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (!write.empty()) {
    return WriteNotebook(config, write);
  }
  if (!once.empty()) {
    return ReadOnce(config, once, onceOptions);
  }
  if (countsOnly) {
    return qpwbench::PrintCounts(config, stdout) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  qpwbench::RegisterSheetBenchmarks(config);
  qpwbench::RegisterGraphBenchmarks(config);
  qpwbench::SummaryReporter reporter(!quiet);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  qpwbench::PrintSummary(config, reporter.Times(), stdout);
  benchmark::Shutdown();
  return reporter.Errors() == 0 ? 0 : 1;
}
