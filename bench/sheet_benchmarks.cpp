// Sheet reading against its baselines, over the same bytes and the same
// HostFile in one run: plain host reads of the file, the bare record walk,
// the straight read, chunked reads and resuming from saved positions.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_config.h"
#include "null_host.h"

namespace qpwbench {
namespace {

constexpr Design kDesigns[] = {Design::kSingleBuffer, Design::kPaged};
constexpr Layout kLayouts[] = {Layout::kNarrow, Layout::kWide};
// Percentages of the cells of one sheet.
constexpr uint32_t kDepths[] = {1, 25, 50, 90};

// A position saved after the cell at a depth of the first sheet, as a host
// keeps it: SaveData and SectionData.
struct SavedPosition {
  uint8_t save[QPW_SAVE_DATA_SIZE];
  uint8_t section[QPW_SECTION_DATA_SIZE];
};

// Reads the first sheet up to and including cell number `cell`, counted from 1, and returns the
// position there. `cell` must not be 0, which would turn pausing off. It works on a file and
// session of its own, so the caller's are not moved.
SavedPosition SaveAt(const BenchNotebook &nb, Design design, uint64_t cell) {
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  Session s = OpenSession(&file, nb.fileId, design);
  HostState().pauseEvery = static_cast<uint32_t>(cell);
  HostState().sinceLast = 0;
  PxStreamSection(s.file, s.state);
  PxStreamRead(s.file, s.state);
  SavedPosition saved;
  // The tell comes before the two copies, as in Restore both are put back before the seek.
  PxStreamTell(s.file, s.state);
  PxGetData(saved.save, s.state);
  PxGetSectionData(saved.section, s.state);
  CloseSession(&s);
  return saved;
}

// The seek takes no position argument: it works from the two blocks set just before it, so it must
// stay last.
void Restore(const SavedPosition &saved, Session *s) {
  PxSetData(saved.save, s->state);
  PxSetSectionData(saved.section, s->state);
  PxStreamSeek(s->file, s->state);
}

// One row of cells from where the session stands.
void ReadRow(const BenchNotebook &nb, Session *s) {
  // Pauses after as many cells as the notebook has columns. The saved position need not be at a
  // row's end, so these cells may span two rows.
  HostState().pauseEvery = nb.columns;
  HostState().sinceLast = 0;
  PxStreamRead(s->file, s->state);
}

// Runs one registered entry and writes its bytes and items back into Entries(), where the summary
// tables find them. An entry that never runs keeps what it was registered with.
void RunEntry(benchmark::State &state, size_t index) {
  BenchEntry &entry = Entries()[index];
  const BenchNotebook &nb = GetNotebook(entry.shape);
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(nb.bytes.data(), nb.bytes.size());
  entry.bytes = nb.bytes.size();
  entry.items = nb.positions;
  switch (entry.kind) {
    case BenchKind::kHostRead:
      for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWholeFile(&file));
      }
      break;
    case BenchKind::kWalk:
      // A walk meets records, not cell positions, so its item rate is counted in cell records.
      entry.items = nb.cellRecords;
      for (auto _ : state) {
        // One file serves all iterations, so each walk has to be started from the beginning again.
        file.pos = 0;
        benchmark::DoNotOptimize(WalkRecords(&file, entry.design));
      }
      break;
    case BenchKind::kSheet:
    case BenchKind::kChunked: {
      ReadOptions options = entry.options;
      options.design = entry.design;
      // An untimed read first checks the cell count, so that a short read is not reported as a
      // fast one. After SkipWithError the timed loop below runs no iterations.
      if (ReadThroughEntryPoints(&file, nb.fileId, options).cells != nb.positions) {
        state.SkipWithError("the read did not deliver every cell of the notebook");
      }
      for (auto _ : state) {
        benchmark::DoNotOptimize(ReadThroughEntryPoints(&file, nb.fileId, options).cells);
      }
      break;
    }
    // Opening and closing the session are inside the timed loop: this is the cost of resuming from
    // nothing but the saved data.
    case BenchKind::kResumeNewBlock: {
      // For 1,000,000 positions on 2 sheets and depth 25 this is 500,000 * 25 / 100 + 1 = cell
      // 125,001. The added 1 keeps the pause count above 0 for a very small sheet.
      const SavedPosition saved =
          SaveAt(nb, entry.design, nb.positions / nb.sheets * entry.depthPercent / 100 + 1);
      entry.items = nb.columns;
      for (auto _ : state) {
        Session s = OpenSession(&file, nb.fileId, entry.design);
        Restore(saved, &s);
        ReadRow(nb, &s);
        CloseSession(&s);
      }
      break;
    }
    // One session, opened outside the timing, is sent back to the saved position again and again,
    // so only the restore and the row are measured.
    case BenchKind::kResumeSameBlock: {
      const SavedPosition saved =
          SaveAt(nb, entry.design, nb.positions / nb.sheets * entry.depthPercent / 100 + 1);
      entry.items = nb.columns;
      Session s = OpenSession(&file, nb.fileId, entry.design);
      PxStreamSection(s.file, s.state);
      for (auto _ : state) {
        Restore(saved, &s);
        ReadRow(nb, &s);
      }
      CloseSession(&s);
      break;
    }
    default:
      break;
  }
  state.SetBytesProcessed(static_cast<int64_t>(entry.bytes) * state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(entry.items) * state.iterations());
}

void Add(BenchEntry entry) {
  // The lambda keeps the index and not a reference, because later push_backs may move the vector's
  // elements.
  const size_t index = Entries().size();
  Entries().push_back(entry);
  benchmark::RegisterBenchmark(entry.name.c_str(), [index](benchmark::State &state) {
    RunEntry(state, index);
  })->Unit(benchmark::kMillisecond);
}

// Gives "pause100" or, with save and restore, "pause100+save".
std::string ChunkName(const ReadOptions &options) {
  return "pause" + std::to_string(options.pauseEvery) + (options.saveRestore ? "+save" : "");
}

}  // namespace

std::vector<BenchEntry> &Entries() {
  static std::vector<BenchEntry> entries;
  return entries;
}

// Each size gives 20 entries: 4 notebook shapes, each with one host read and a walk and a sheet
// read per design. The chunked and resume entries add 48 at the single chunked size, 12 for each
// layout and design. Names must stay unique, since the summary finds times by name.
void RegisterSheetBenchmarks(const BenchConfig &config) {
  for (uint32_t size : config.sizes) {
    for (Layout layout : kLayouts) {
      for (bool styles : {true, false}) {
        const NotebookShape shape{layout, size, styles};
        const std::string label = NotebookLabel(shape);
        BenchEntry base;
        base.shape = shape;
        // The design is left at its default here, while PrintThroughput looks the host read up
        // under Design::kPaged, so the two have to agree.
        BenchEntry read = base;
        read.kind = BenchKind::kHostRead;
        read.name = "hostread/" + label;
        Add(read);
        for (Design design : kDesigns) {
          BenchEntry walk = base;
          walk.kind = BenchKind::kWalk;
          walk.design = design;
          walk.name = std::string("walk/") + DesignName(design) + "/" + label;
          Add(walk);
          BenchEntry sheet = base;
          sheet.kind = BenchKind::kSheet;
          sheet.design = design;
          sheet.name = std::string("sheet/") + DesignName(design) + "/" + label;
          Add(sheet);
        }
      }
    }
  }
  for (Layout layout : kLayouts) {
    // Only styled notebooks are used here. The straight read they are compared with exists only if
    // chunkedSize is also one of config.sizes; otherwise the ratios print as 0.
    const NotebookShape shape{layout, config.chunkedSize, true};
    for (Design design : kDesigns) {
      for (uint32_t every : {1u, 100u}) {
        for (bool saveRestore : {false, true}) {
          BenchEntry chunk;
          chunk.shape = shape;
          chunk.kind = BenchKind::kChunked;
          chunk.design = design;
          chunk.options.pauseEvery = every;
          chunk.options.saveRestore = saveRestore;
          chunk.name = std::string("chunked/") + DesignName(design) + "/" +
                       ChunkName(chunk.options) + "/" + NotebookLabel(shape);
          Add(chunk);
        }
      }
      for (BenchKind kind : {BenchKind::kResumeNewBlock, BenchKind::kResumeSameBlock}) {
        for (uint32_t depth : kDepths) {
          BenchEntry resume;
          resume.shape = shape;
          resume.kind = kind;
          resume.design = design;
          resume.depthPercent = depth;
          resume.name =
              std::string(kind == BenchKind::kResumeNewBlock ? "resume-new/" : "resume-same/") +
              DesignName(design) + "/" + NotebookLabel(shape) + "/depth" + std::to_string(depth);
          Add(resume);
        }
      }
    }
  }
}

}  // namespace qpwbench
