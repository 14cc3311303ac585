/*
 * Measures reads by counting instead of timing. Host calls and bytes come from the counters of a
 * MemoryFile made for one read, allocations and peak from the process-wide platform counts. Each
 * measurement resets the platform counts, runs a whole read or a record walk, and gathers both
 * sets before another run can disturb them. PrintCounts does this for the configured sizes, both
 * layouts and both designs, and turns the memory figures into a pass or fail result.
 */
#include "counts.h"

#include "counting_memory.h"

namespace qpwbench {
namespace {

// Called after the read has closed; the peak still stands then, because a free lowers only the
// bytes held. The next ResetPlatformCounts overwrites the platform figures, so this must run
// before it.
ReadFigures Figures(const qpwhost::MemoryFile &file) {
  ReadFigures f;
  f.readCalls = file.readCalls;
  f.seekCalls = file.seekCalls;
  f.tellCalls = file.tellCalls;
  f.hostBytes = file.bytesServed;
  f.allocations = PlatformCounts().allocations;
  f.peakBytes = PlatformCounts().peak;
  return f;
}

// Gives 0 for no cells instead of dividing by zero; 50 calls over 10000 cell records give 5.0.
double PerThousand(uint64_t count, uint64_t cells) {
  return cells == 0 ? 0.0 : static_cast<double>(count) * 1000.0 / static_cast<double>(cells);
}

}  // namespace

ReadFigures CountSheetRead(const BenchNotebook &nb, Design design) {
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  ResetPlatformCounts();
  ReadOptions options;
  options.design = design;
  const ReadTally tally = ReadThroughEntryPoints(&file, nb.fileId, options);
  ReadFigures f = Figures(file);
  f.cells = tally.cells;
  f.setUpReads = tally.setUpReads;
  return f;
}

ReadFigures CountWalk(const BenchNotebook &nb, Design design) {
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  ResetPlatformCounts();
  WalkRecords(&file, design);
  ReadFigures f = Figures(file);
  // The walk delivers no cells and its own count takes in records of other types, so the
  // notebook's count of cell records is used.
  f.cells = nb.cellRecords;
  return f;
}

bool PrintCounts(const BenchConfig &config, std::FILE *out) {
  std::fprintf(out,
               "\nHost operations per 1000 cell records of a whole read (exact)\n"
               "%-22s %-7s %9s %9s %9s %9s %10s %10s\n",
               "notebook", "design", "reads", "set-up", "seeks", "tells", "host KiB", "walk reads");
  for (uint32_t size : config.sizes) {
    for (Layout layout : {Layout::kNarrow, Layout::kWide}) {
      for (bool styles : {true, false}) {
        const BenchNotebook &nb = GetNotebook({layout, size, styles});
        for (Design design : {Design::kSingleBuffer, Design::kPaged}) {
          const ReadFigures f = CountSheetRead(nb, design);
          const ReadFigures w = CountWalk(nb, design);
          std::fprintf(
              out, "%-22s %-7s %9.2f %9.2f %9.2f %9.2f %10.1f %10.2f\n",
              NotebookLabel(nb.shape).c_str(), DesignName(design),
              PerThousand(f.readCalls, nb.cellRecords), PerThousand(f.setUpReads, nb.cellRecords),
              PerThousand(f.seekCalls, nb.cellRecords), PerThousand(f.tellCalls, nb.cellRecords),
              PerThousand(f.hostBytes, nb.cellRecords) / 1024.0,
              PerThousand(w.readCalls, nb.cellRecords));
        }
      }
    }
  }
  std::fprintf(out,
               "\nPlatform memory of one whole read (open to close, exact; the single design\n"
               "has one allocation more: the reader the benchmark swaps in)\n"
               "%-22s %-7s %12s %12s %14s %12s\n",
               "notebook", "design", "cells", "allocations", "peak bytes", "file bytes");
  // The figures of the first size, by layout and design, that every other
  // size must repeat.
  ReadFigures first[2][2];
  bool flat = true;
  for (size_t i = 0; i < config.sizes.size(); ++i) {
    for (Layout layout : {Layout::kNarrow, Layout::kWide}) {
      const BenchNotebook &nb = GetNotebook({layout, config.sizes[i], true});
      for (Design design : {Design::kSingleBuffer, Design::kPaged}) {
        const ReadFigures f = CountSheetRead(nb, design);
        std::fprintf(out, "%-22s %-7s %12llu %12llu %14llu %12zu\n",
                     NotebookLabel(nb.shape).c_str(), DesignName(design),
                     static_cast<unsigned long long>(f.cells),
                     static_cast<unsigned long long>(f.allocations),
                     static_cast<unsigned long long>(f.peakBytes), nb.bytes.size());
        // The comparisons serve as indices, 0 or 1: a narrow notebook with the paged design uses
        // first[0][1]. Keeping the designs apart lets the single design have its extra allocation
        // without failing the check.
        ReadFigures &base = first[layout == Layout::kWide][design == Design::kPaged];
        if (i == 0) {
          base = f;
        } else if (f.allocations != base.allocations || f.peakBytes != base.peakBytes) {
          flat = false;
        }
      }
    }
  }
  if (!flat) {
    std::fprintf(out, "FAIL: the allocations or the peak memory of a read grow with the cells\n");
  }
  return flat;
}

}  // namespace qpwbench
