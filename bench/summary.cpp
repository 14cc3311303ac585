/*
 * Turns benchmark runs into the closing tables. SummaryReporter keeps the smallest CPU time per
 * iteration under each benchmark's name, and PrintSummary passes that map to one printer per
 * table. The printers go through Entries() for the kind, design and shape they want, then look up
 * the time by the entry's name. The benchmarks must have run first, since running them also fills
 * in the byte and item counts used here. A time of 0 means that a benchmark did not run.
 */
#include "summary.h"

#include <algorithm>

namespace qpwbench {
namespace {

// Returns the first match, or null. Pause options and depth are not compared, so this suits only
// kinds with one entry per design and shape; the chunked and resume tables do their own matching.
// The pointer holds only until Entries() grows.
const BenchEntry *Find(BenchKind kind, Design design, const NotebookShape &shape) {
  for (const BenchEntry &e : Entries()) {
    if (e.kind == kind && e.design == design && e.shape.layout == shape.layout &&
        e.shape.cells == shape.cells && e.shape.styles == shape.styles) {
      return &e;
    }
  }
  return nullptr;
}

// Seconds per iteration of `entry`, or 0 when it did not run.
double Seconds(const std::map<std::string, double> &times, const BenchEntry *entry) {
  // Null is accepted so that the result of Find can be passed straight in.
  if (entry == nullptr) {
    return 0;
  }
  const auto it = times.find(entry->name);
  return it == times.end() ? 0 : it->second;
}

// A missing baseline gives 0 in the table instead of infinity.
double Ratio(double numerator, double denominator) {
  return denominator == 0 ? 0 : numerator / denominator;
}

constexpr Design kDesigns[] = {Design::kSingleBuffer, Design::kPaged};
constexpr Layout kLayouts[] = {Layout::kNarrow, Layout::kWide};

void PrintThroughput(const BenchConfig &config, const std::map<std::string, double> &times,
                     std::FILE *out) {
  std::fprintf(out,
               "\nFull read vs the bare record walk (same bytes, same HostFile)\n"
               "%-20s %-7s %9s %9s %9s %10s %9s %8s %8s\n",
               "notebook", "design", "MB", "host MB/s", "walk MB/s", "read MB/s", "Mcells/s",
               "ns/cell", "vs walk");
  for (uint32_t size : config.sizes) {
    for (Layout layout : kLayouts) {
      for (bool styles : {true, false}) {
        const NotebookShape shape{layout, size, styles};
        // The host read is the same for both designs and is registered once, so it is looked up
        // under one fixed design.
        const double host = Seconds(times, Find(BenchKind::kHostRead, Design::kPaged, shape));
        for (Design design : kDesigns) {
          const BenchEntry *sheet = Find(BenchKind::kSheet, design, shape);
          const double read = Seconds(times, sheet);
          const double walk = Seconds(times, Find(BenchKind::kWalk, design, shape));
          // Seconds gives 0 for a null entry, so the first test also keeps `sheet` from being
          // followed when it is null.
          if (read == 0 || sheet->bytes == 0) {
            continue;
          }
          const double mb = static_cast<double>(sheet->bytes) / 1e6;
          const auto cells = static_cast<double>(sheet->items);
          // A 2 MB notebook of 100,000 cells read in 0.01 s shows 200.0 MB/s, 10.00 Mcells/s and
          // 100.0 ns/cell. If its walk takes 0.004 s the last column is 0.40: walk time over read
          // time, so 1.00 would be a read as quick as the walk.
          std::fprintf(out, "%-20s %-7s %9.2f %9.0f %9.0f %10.1f %9.2f %8.1f %8.2f\n",
                       NotebookLabel(shape).c_str(), DesignName(design), mb, Ratio(mb, host),
                       Ratio(mb, walk), mb / read, cells / read / 1e6, read / cells * 1e9,
                       Ratio(walk, read));
        }
      }
    }
  }
}

void PrintFlatness(const BenchConfig &config, const std::map<std::string, double> &times,
                   std::FILE *out) {
  std::fprintf(out, "\nTime per cell across sizes (ns; spread = slowest / fastest - 1)\n%-16s %-7s",
               "sheet", "design");
  for (uint32_t size : config.sizes) {
    std::fprintf(out, " %9u", size);
  }
  std::fprintf(out, " %8s\n", "spread");
  for (Layout layout : kLayouts) {
    for (bool styles : {true, false}) {
      for (Design design : kDesigns) {
        // 0 stands for "no size measured yet".
        double fastest = 0;
        double slowest = 0;
        std::string row;
        for (uint32_t size : config.sizes) {
          const BenchEntry *sheet = Find(BenchKind::kSheet, design, {layout, size, styles});
          const double seconds = Seconds(times, sheet);
          const double ns = seconds == 0 ? 0 : seconds / static_cast<double>(sheet->items) * 1e9;
          char cell[16];
          std::snprintf(cell, sizeof cell, " %9.1f", ns);
          row += cell;
          // A size that did not run shows 0.0 in the row but must not count as the fastest.
          if (ns > 0) {
            fastest = fastest == 0 ? ns : std::min(fastest, ns);
            slowest = std::max(slowest, ns);
          }
        }
        if (fastest == 0) {
          continue;
        }
        // Sizes at 50, 55 and 60 ns per cell give 60 / 50 - 1, a spread of 20.0%.
        std::fprintf(out, "%-16s %-7s%s %7.1f%%\n",
                     (std::string(LayoutName(layout)) + (styles ? "/styled" : "/plain")).c_str(),
                     DesignName(design), row.c_str(), (slowest / fastest - 1) * 100);
      }
    }
  }
}

void PrintChunked(const std::map<std::string, double> &times, std::FILE *out) {
  std::fprintf(out,
               "\nChunked reading (ns per cell; x = time / straight read of the same design)\n"
               "%-20s %-7s %9s %9s %9s %9s %9s %9s %9s\n",
               "notebook", "design", "straight", "pause1", "x", "pause1+sv", "x", "pause100",
               "p100+sv");
  for (const BenchEntry &e : Entries()) {
    // Of the four chunked entries of a design and shape, the one that pauses at each cell without
    // saving stands for the row; perCell finds the others.
    if (e.kind != BenchKind::kChunked || e.options.pauseEvery != 1 || e.options.saveRestore) {
      continue;
    }
    const double straight = Seconds(times, Find(BenchKind::kSheet, e.design, e.shape));
    auto perCell = [&](uint32_t every, bool save) {
      for (const BenchEntry &c : Entries()) {
        if (c.kind == BenchKind::kChunked && c.design == e.design &&
            c.shape.layout == e.shape.layout && c.shape.cells == e.shape.cells &&
            c.shape.styles == e.shape.styles && c.options.pauseEvery == every &&
            c.options.saveRestore == save) {
          return c.items == 0 ? 0 : Seconds(times, &c) / static_cast<double>(c.items) * 1e9;
        }
      }
      // Written 0.0 because both returns of the lambda must deduce to double.
      return 0.0;
    };
    // The straight time is divided by the chunked entry's items, which works because RunEntry
    // gives both kinds the notebook's positions.
    const double straightNs =
        e.items == 0 || straight == 0 ? 0 : straight / static_cast<double>(e.items) * 1e9;
    const double p1 = perCell(1, false);
    const double p1s = perCell(1, true);
    if (straightNs == 0 && p1 == 0 && p1s == 0) {
      continue;
    }
    std::fprintf(out, "%-20s %-7s %9.1f %9.1f %9.2f %9.1f %9.2f %9.1f %9.1f\n",
                 NotebookLabel(e.shape).c_str(), DesignName(e.design), straightNs, p1,
                 Ratio(p1, straightNs), p1s, Ratio(p1s, straightNs), perCell(100, false),
                 perCell(100, true));
  }
}

void PrintResume(const std::map<std::string, double> &times, std::FILE *out) {
  std::fprintf(out, "\nResuming: restore a saved position and read one row (us)\n%-34s %-7s",
               "case", "design");
  // Collected in order of registration without repeats, so the columns follow the benchmarks' own
  // list of depths.
  std::vector<uint32_t> depths;
  for (const BenchEntry &e : Entries()) {
    if (e.kind == BenchKind::kResumeNewBlock &&
        std::find(depths.begin(), depths.end(), e.depthPercent) == depths.end()) {
      depths.push_back(e.depthPercent);
    }
  }
  for (uint32_t depth : depths) {
    std::fprintf(out, " %8u%%", depth);
  }
  std::fprintf(out, "\n");
  for (BenchKind kind : {BenchKind::kResumeNewBlock, BenchKind::kResumeSameBlock}) {
    for (Layout layout : kLayouts) {
      for (Design design : kDesigns) {
        std::vector<const BenchEntry *> row;
        // Depth is the outer loop so that the row's cells line up with the header. Size is not
        // compared, as resume entries are registered at one size only.
        for (uint32_t depth : depths) {
          for (const BenchEntry &e : Entries()) {
            if (e.kind == kind && e.design == design && e.shape.layout == layout &&
                e.depthPercent == depth) {
              row.push_back(&e);
            }
          }
        }
        // The first depth decides for the whole row; a later depth without a time prints 0.0.
        if (row.empty() || Seconds(times, row.front()) == 0) {
          continue;
        }
        const std::string label =
            std::string(kind == BenchKind::kResumeNewBlock ? "new block " : "same block ") +
            NotebookLabel(row.front()->shape);
        std::fprintf(out, "%-34s %-7s", label.c_str(), DesignName(design));
        for (const BenchEntry *e : row) {
          std::fprintf(out, " %9.1f", Seconds(times, e) * 1e6);
        }
        std::fprintf(out, "\n");
      }
    }
  }
}

void PrintGraphs(const std::map<std::string, double> &times, std::FILE *out) {
  bool header = false;
  for (const BenchEntry &e : Entries()) {
    if ((e.kind != BenchKind::kSettingsDecode && e.kind != BenchKind::kDrawGraph) ||
        Seconds(times, &e) == 0) {
      continue;
    }
    // The heading waits for the first measured entry, so a run without graph benchmarks prints no
    // empty table.
    if (!header) {
      std::fprintf(out, "\nGraph sections\n%-40s %12s %14s\n", "benchmark", "us", "rate");
      header = true;
    }
    const double seconds = Seconds(times, &e);
    // Items are read as bytes for a settings decode and as points for a drawing. 500 points drawn
    // in 20 us show as 40.0 ns/pt.
    if (e.kind == BenchKind::kSettingsDecode) {
      std::fprintf(out, "%-40s %12.2f %9.1f MB/s\n", e.name.c_str(), seconds * 1e6,
                   Ratio(static_cast<double>(e.items) / 1e6, seconds));
    } else {
      std::fprintf(out, "%-40s %12.2f %8.1f ns/pt\n", e.name.c_str(), seconds * 1e6,
                   Ratio(seconds * 1e9, static_cast<double>(e.items)));
    }
  }
}

}  // namespace

bool SummaryReporter::ReportContext(const Context &context) {
  // The library runs no benchmarks when this returns false, so the quiet case has to return true.
  return echo_ ? ConsoleReporter::ReportContext(context) : true;
}

void SummaryReporter::ReportRuns(const std::vector<Run> &reports) {
  if (echo_) {
    ConsoleReporter::ReportRuns(reports);
  }
  for (const Run &run : reports) {
    // Failed runs are reported and counted even without echo. They add no time, so the tables
    // treat them as not run.
    if (run.error_occurred) {
      std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
      ++errors_;
      continue;
    }
    // Leaves out the mean, median and similar aggregates that repetitions add, and avoids dividing
    // by zero iterations.
    if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
      continue;
    }
    // The accumulated time covers all iterations of the run: 0.5 s over 100 iterations is 5 ms. It
    // is CPU time, not wall time.
    const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    // The full benchmark name can carry suffixes for settings such as repetitions; this part is
    // the name the entry was registered under.
    const std::string name = run.run_name.function_name;
    const auto it = times_.find(name);
    // Repetitions of 3, 2 and 4 ms leave 2 ms, the one least disturbed by other load.
    if (it == times_.end() || seconds < it->second) {
      times_[name] = seconds;
    }
  }
}

void PrintSummary(const BenchConfig &config, const std::map<std::string, double> &times,
                  std::FILE *out) {
  PrintThroughput(config, times, out);
  PrintFlatness(config, times, out);
  PrintChunked(times, out);
  PrintResume(times, out);
  PrintGraphs(times, out);
}

}  // namespace qpwbench
