// Graph sections: decoding of the compressed settings (MB/s of compressed
// input) and the set-up and drawing of one graph of each renderer family over
// a data sheet of 10, 1000 or 10000 cells.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_config.h"
#include "builder/graph_settings.h"
#include "graph/lzw_decode.h"
#include "graph/settings_decode.h"
#include "null_host.h"

namespace qpwbench {
namespace {

// One renderer family: the name RunDraw finds it by, which must stay distinct, the type put into
// its settings and the number of data columns.
struct Family {
  const char *name;
  uint16_t graphType;
  uint32_t series;
};
constexpr Family kFamilies[] = {
    {"bar", 1, 4},  {"bar3d", 11, 4}, {"stacked", 6, 4},
    {"line", 5, 4}, {"area", 3, 4},   {"pie", 2, 1},
};

qpwb::GraphSettings TitledSettings(uint16_t graphType) {
  qpwb::GraphSettings s = qpwb::DefaultGraphSettings();
  s.graphType = graphType;
  s.mainTitle.text = "Quarterly sales by region";
  s.subTitle.text = "All figures in thousands";
  s.xTitle.text = "Quarter";
  s.yTitle.text = "Sales";
  return s;
}

// A notebook of one graph over a data sheet of `points` cells: `series`
// columns of float cells, one series per column, with a label above each.
qpwb::ByteVector GraphNotebook(const Family &family, uint32_t points) {
  // Rounds up so that the columns hold at least the points asked for: 10 points over 4 series give
  // (10 + 3) / 4 = 3 rows, so 12 cells. Row numbers are narrowed to 16 bits below, so `rows` must
  // not exceed 65535.
  const uint32_t rows = (points + family.series - 1) / family.series;
  qpwb::Graph graph;
  graph.name = std::string("G ") + family.name;
  for (uint32_t s = 0; s < family.series; ++s) {
    qpwb::Range range;
    range.firstCol = range.lastCol = static_cast<uint8_t>(s);
    range.firstRow = 1;
    range.lastRow = static_cast<uint16_t>(rows);
    graph.series.push_back({range, ""});
  }
  graph.settings = qpwb::SettingsDataBody(TitledSettings(family.graphType));
  qpwb::Sheet sheet;
  for (uint32_t s = 0; s < family.series; ++s) {
    const auto col = static_cast<uint8_t>(s);
    sheet.cells.push_back(qpwb::Label(col, 0, "Region " + std::to_string(s + 1)));
    for (uint32_t r = 1; r <= rows; ++r) {
      // Values stay between 100 and 599; row 1 of the second column gets 100 + (37 + 11) % 500 =
      // 148.
      sheet.cells.push_back(qpwb::Float(col, static_cast<uint16_t>(r),
                                        100.0 + static_cast<double>((r * 37 + s * 11) % 500)));
    }
  }
  qpwb::NotebookBuilder b;
  b.Header(qpwb::kVersionQpw).Style(0x12, 3, 1).Font(0);
  b.AddGraph(graph).AddSheet(sheet).Trailer().Eof();
  return b.Bytes();
}

// A session over the graph notebook that has read its sheet section and
// keeps the position of the graph section, which every iteration restores
// and reads.
struct GraphRun {
  qpwb::ByteVector bytes;
  qpwhost::MemoryFile file;
  Session session;
  uint8_t save[QPW_SAVE_DATA_SIZE];
  uint8_t section[QPW_SECTION_DATA_SIZE];
};

// The run lives on the heap because its session points at run->file, which must not move while the
// session is open.
std::unique_ptr<GraphRun> StartGraphRun(const Family &family, uint32_t points) {
  auto run = std::make_unique<GraphRun>();
  run->bytes = GraphNotebook(family, points);
  run->file = qpwhost::MakeMemoryFile(run->bytes.data(), run->bytes.size());
  run->session = OpenSession(&run->file, QPW_FILE_ID_QPW, Design::kPaged);
  // The host state is shared, and an earlier benchmark may have left a pause rate that would stop
  // the single PxStreamRead below partway through the sheet.
  HostState().pauseEvery = 0;
  PxStreamSection(run->session.file, run->session.state);
  PxStreamRead(run->session.file, run->session.state);
  PxStreamTell(run->session.file, run->session.state);
  PxGetData(run->save, run->session.state);
  PxGetSectionData(run->section, run->session.state);
  return run;
}

// Puts back both saved records before the seek, then sets up and reads the graph section. The
// saved copies are not changed, so this can be repeated, and each timed pass includes the restore.
void DrawOnce(GraphRun *run) {
  Session &s = run->session;
  PxSetData(run->save, s.state);
  PxSetSectionData(run->section, s.state);
  PxStreamSeek(s.file, s.state);
  PxStreamSection(s.file, s.state);
  PxStreamRead(s.file, s.state);
}

void RunDraw(benchmark::State &state, size_t index) {
  BenchEntry &entry = Entries()[index];
  for (const Family &family : kFamilies) {
    if (entry.family != family.name) {
      continue;
    }
    std::unique_ptr<GraphRun> run = StartGraphRun(family, entry.points);
    HostState().drawCalls = 0;
    // A trial draw outside the timing, to catch a graph that draws nothing; after SkipWithError
    // the timed loop does not run.
    DrawOnce(run.get());
    if (HostState().drawCalls == 0) {
      state.SkipWithError("the graph drew nothing");
    }
    entry.items = entry.points;
    for (auto _ : state) {
      DrawOnce(run.get());
    }
    // The trial draw is in the count too, hence the added one: with 99 timed draws the total is
    // divided by 100.
    state.counters["drawing calls"] =
        static_cast<double>(HostState().drawCalls) / static_cast<double>(state.iterations() + 1);
    CloseSession(&run->session);
  }
}

// The settings-data body as the record source hands it to the decoder.
qpwb::ByteVector gSettingsBody;

// Ignores the state, for which DecodeSettings is given nullptr. The body handed out points into
// gSettingsBody, which must stay unchanged while decoding and fit the 16-bit length.
int32_t SettingsSource(uint16_t *length, const uint8_t **body, FilterState *) {
  *length = static_cast<uint16_t>(gSettingsBody.size());
  *body = gSettingsBody.data();
  return 0;
}

void RunDecodeSettings(benchmark::State &state, size_t index) {
  gSettingsBody = qpwb::SettingsDataBody(TitledSettings(1));
  Entries()[index].items = gSettingsBody.size();
  auto converted = std::make_unique<qpw::ConvertedSettings>();
  // Clearing the result is part of each timed iteration, so that no decode starts from the values
  // of the one before.
  for (auto _ : state) {
    *converted = qpw::ConvertedSettings{};
    benchmark::DoNotOptimize(qpw::DecodeSettings(converted.get(), SettingsSource, nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(gSettingsBody.size()) * state.iterations());
}

// LzwExpand alone over a long stream (text with repeats, as settings carry).
void RunExpandStream(benchmark::State &state, size_t index) {
  qpwb::ByteVector text;
  uint32_t h = 1;
  while (text.size() < 65536) {
    // The fixed seed and wrapping 32-bit arithmetic give the same text on every run. The number is
    // taken from the upper bits, as the low bits of such a generator repeat quickly; the first
    // word is "series 57 total ".
    h = h * 1103515245u + 12345u;
    const std::string word = "series " + std::to_string((h >> 16) % 97) + " total ";
    text.insert(text.end(), word.begin(), word.end());
  }
  const qpwb::ByteVector codes = qpwb::LzwCompress(text);
  Entries()[index].items = codes.size();
  auto work = std::make_unique<qpw::LzwWork>();
  qpwb::ByteVector out(text.size());
  qpw::LzwBitReader reader;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qpw::LzwExpand(codes.data(), static_cast<uint32_t>(codes.size()),
                                            out.data(), work.get(),
                                            static_cast<uint32_t>(out.size()), &reader));
  }
  // Compared once after the loop, so the check of the last expansion is not timed.
  if (out != text) {
    state.SkipWithError("the stream did not expand to its text");
  }
  state.SetBytesProcessed(static_cast<int64_t>(codes.size()) * state.iterations());
}

template <typename Fn>
void Add(BenchEntry entry, Fn fn) {
  // Taken before push_back, so it is the new entry's place. The benchmark keeps this index and not
  // a pointer, because the vector may move its elements as later entries are added.
  const size_t index = Entries().size();
  Entries().push_back(entry);
  benchmark::RegisterBenchmark(entry.name.c_str(), [index, fn](benchmark::State &state) {
    fn(state, index);
  })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void RegisterGraphBenchmarks(const BenchConfig &config) {
  BenchEntry decode;
  decode.kind = BenchKind::kSettingsDecode;
  decode.name = "settings/decode-record";
  Add(decode, RunDecodeSettings);
  // Add took a copy, so the same entry can be renamed and registered again.
  decode.name = "settings/expand-64k-stream";
  Add(decode, RunExpandStream);
  for (const Family &family : kFamilies) {
    // With the three default point counts the six families make 18 benchmarks, named like
    // graph/pie/1000.
    for (uint32_t points : config.graphPoints) {
      BenchEntry draw;
      draw.kind = BenchKind::kDrawGraph;
      draw.family = family.name;
      draw.points = points;
      draw.name = std::string("graph/") + family.name + "/" + std::to_string(points);
      Add(draw, RunDraw);
    }
  }
}

}  // namespace qpwbench
