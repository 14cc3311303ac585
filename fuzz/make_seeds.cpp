// Writes the seed corpora of the fuzz targets, built with the notebook
// builder: DIR/read (control block + notebook), DIR/custom_format (format
// record bodies) and DIR/settings (compressed settings).
//   make_fuzz_seeds DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "core/byte_order.h"
#include "fuzz/harness.h"
#include "fuzz/lzw_encode.h"
#include "graph/lzw_decode.h"
#include "graph/settings_decode.h"
#include "graph/settings_layout.h"
#include "host/file/memory_file.h"
#include "host/session/session.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;

constexpr int kGraphTypes = 45;
// Control bit of the whole-read input: keep the column range, check restores.
constexpr uint8_t kCheckRestores = 16;

// Host scripts (see fuzz/harness.h): none; pauses with saves and restores;
// a narrow column range with a pause at every cell.
const ByteVector kScripts[] = {
    {},
    {0x00, 0xFF, 0x03, 0x01, 0x05, 0x00, 0x03, 0x09, 0x01, 0x0D},
    {0x01, 0x02, 0x01, 0x03},
};

// The number runs on across all targets, so no two seeds of a run share a name and a folder can
// skip numbers. The order of the calls in main decides which number a seed gets.
struct Writer {
  std::filesystem::path dir;
  int count = 0;

  void Write(const std::string &target, const ByteVector &bytes) {
    const std::filesystem::path folder = dir / target;
    std::filesystem::create_directories(folder);
    char name[32];
    std::snprintf(name, sizeof name, "seed-%04d.bin", count++);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // The notebook once per host script; `control` selects the file id and
  // knobs. The script that saves and restores also checks the restores.
  void Notebook(const ByteVector &notebook, uint8_t control = 0) {
    // The host target takes a bare notebook without a control byte, so a notebook with knobs set
    // goes to read only.
    if (control == 0) {
      Write("host", notebook);
    }
    for (const ByteVector &script : kScripts) {
      // The script is recognised by its address, so the loop variable must stay a reference; a
      // copy would never match.
      const uint8_t checked = &script == &kScripts[1] ? kCheckRestores : 0;
      // Input layout: control byte, script length, script, notebook. Control 3 with the last
      // script gives 03 04 01 02 01 03 and then the notebook. The length is one byte, so a script
      // can have at most 255.
      ByteVector input = {static_cast<uint8_t>(control | checked),
                          static_cast<uint8_t>(script.size())};
      input.insert(input.end(), script.begin(), script.end());
      input.insert(input.end(), notebook.begin(), notebook.end());
      Write("read", input);
    }
  }
};

// Rows 0 to 9 of columns 0 to 3 hold labels, integers, floats and formulas; GraphNotebook's ranges
// point at them, so the two must change together. Column 4 holds one-off cells, among them a label
// of 300 characters.
qpwb::Sheet DataSheet(uint8_t index) {
  qpwb::Sheet sheet;
  sheet.index = index;
  sheet.name = "Data";
  sheet.defaultWidth = 1440;
  sheet.widths = {{1, 720}, {3, 0xC000 | 2160}};
  for (uint16_t row = 0; row < 10; ++row) {
    sheet.cells.push_back(qpwb::Label(0, row, "Cat" + std::to_string(row)));
    sheet.cells.push_back(qpwb::Int(1, row, static_cast<int16_t>(row * 7 - 20), 1));
    sheet.cells.push_back(qpwb::Float(2, row, row * 1.5 + 0.25, 2));
    sheet.cells.push_back(qpwb::Formula(3, row, 100.0 - row, 3));
  }
  sheet.cells.push_back(qpwb::FormulaText(4, 0, "text result"));
  sheet.cells.push_back(qpwb::Blank(4, 1, 4));
  sheet.cells.push_back(qpwb::Label(4, 2, std::string(300, 'L'), '"'));
  sheet.cells.push_back(qpwb::Label(4, 3, "centred", '^', 0));
  return sheet;
}

// Every record type the open acts on, both header versions' style sizes.
ByteVector GlobalNotebook(uint16_t version) {
  NotebookBuilder nb;
  nb.Header(version);
  const uint8_t formats[] = {0x00, 0x12, 0x22, 0x32, 0x42, 0x52, 0x05,
                             0x08, 0x0A, 0x0D, 0x65, 0x71, 0x72, 0x7F};
  for (uint8_t format : formats) {
    // Both further values are derived from the format byte, so that they vary along with it: 0x65
    // is 101 and gives 5 and 2.
    nb.Style(format, static_cast<uint8_t>(format & 7), static_cast<uint8_t>(format % 3));
  }
  nb.Font(0x01).Font(0x02).Font(0x24).Font(0xFF, {1, 2, 3});
  nb.CustomFormat(1, "N$#,##0.00").CustomFormat(2, "TMM/DD/YY").CustomFormat(3, "THH:MM:SS AMPM");
  nb.Record(402, {1, 2}).Record(408).Record833(3).GraphEnd({0x24, 0x24, 0x03, 0x30, 0}, 16);
  nb.GraphName("<Active Graph>");
  qpwb::Sheet first = DataSheet(0);
  nb.AddSheet(first);
  // This sheet is built record by record, unlike the first. Its name is over the 19 characters
  // that CheckSectionName lets through for a sheet, and 65536 + 10 does not fit 16 bits, where it
  // would read as 10.
  nb.SheetBegin(1).SheetName("A sheet name longer than nineteen").LongRecord(65536 + 10);
  nb.Dimensions({{2, 4}}).CellRecord(qpwb::Int(0, 0, -1), 1).CellRecord(qpwb::Int(2, 4, 9), 1);
  nb.SheetEnd();
  return nb.Trailer(403).Eof().Bytes();
}

// Exits when the library's decoder does not give back what was encoded.
void ExpectExpandsTo(const ByteVector &codes, const ByteVector &wanted) {
  auto work = std::make_unique<qpw::LzwWork>();
  // out keeps the full settings size whatever is expanded, so wanted must have that size too; a
  // stream that expands to less fails on the count.
  ByteVector out(qpw::kStoredSettingsSize, 0);
  qpw::LzwBitReader reader{};
  const uint32_t written =
      qpw::LzwExpand(codes.data(), static_cast<uint32_t>(codes.size()), out.data(), work.get(),
                     qpw::kStoredSettingsSize, &reader);
  if (written != wanted.size() || out != wanted) {
    std::fprintf(stderr, "make_fuzz_seeds: the settings encoder and decoder disagree\n");
    std::exit(1);
  }
}

ByteVector DefaultSettings() {
  ByteVector bytes(qpw::kStoredSettingsSize);
  qpw::BuildDefaultSettings(bytes.data());
  return bytes;
}

// Compressed settings that give graph type `type` and, for `decorated`, titles,
// a manual scale, a placed legend and series colours.
ByteVector SettingsFor(int type, bool decorated, uint32_t resetEvery) {
  const ByteVector defaults = DefaultSettings();
  ByteVector wanted = defaults;
  qpw::PutU16(wanted.data(), qpw::kStoredGraphType, static_cast<uint16_t>(type));
  if (decorated) {
    std::snprintf(reinterpret_cast<char *>(&wanted[qpw::kStoredMainTitle + qpw::kTitleText]),
                  qpw::kStoredTitleTextSize, "Main title %d", type);
    std::snprintf(reinterpret_cast<char *>(&wanted[qpw::kStoredYTitle + qpw::kTitleText]),
                  qpw::kStoredTitleTextSize, "Values");
    qpw::PutU16(wanted.data(), qpw::kStoredValueAxis + qpw::kAxisManualSwitch, 0);
    qpw::PutF64(wanted.data(), qpw::kStoredValueAxis + qpw::kAxisMaximum, 120.0);
    qpw::PutF64(wanted.data(), qpw::kStoredValueAxis + qpw::kAxisMinimum, -30.0);
    qpw::PutF64(wanted.data(), qpw::kStoredValueAxis + qpw::kAxisStep, 15.0);
    wanted[qpw::kStoredLegend + qpw::kLegendPlacement] = 1;
    for (uint32_t i = 0; i < 4; ++i) {
      // Entries are 20 bytes apart. The colours are multiples of 0x336699: 0x66CD32 for i = 1 and
      // 0xCD9A64 for i = 3, which still fits 24 bits. The patterns run from 2 to 5.
      qpw::PutU32(wanted.data(), qpw::kStoredFillColour + 20 * i, 0x336699u * (i + 1));
      qpw::PutU16(wanted.data(), qpw::kStoredFillPattern + 20 * i, static_cast<uint16_t>(i + 2));
    }
  }
  // Below the first word that is not merged, decoded = wanted XOR default.
  ByteVector decoded(qpw::kStoredSettingsSize, 0);
  // The stream holds differences: a wanted 5 over a default 1 is stored as 5 ^ 1 = 4, and equal
  // bytes as 0. The bytes from 4394 on stay 0, so a setting changed there would not reach the
  // seed.
  for (size_t i = 0; i < 2 * 2197; ++i) {
    decoded[i] = static_cast<uint8_t>(wanted[i] ^ defaults[i]);
  }
  ByteVector codes = qpwfuzz::LzwEncode(decoded, resetEvery);
  ExpectExpandsTo(codes, decoded);
  return codes;
}

// A data sheet and a graph of `type` over it, with its settings.
ByteVector GraphNotebook(int type, bool decorated) {
  qpwb::Graph graph;
  graph.name = "Graph " + std::to_string(type);
  graph.categories = qpwb::Range{0, 0, 0, 9, 0, 0};
  graph.legends = qpwb::Range{1, 0, 3, 0, 0, 0};
  for (uint8_t col = 1; col <= 3; ++col) {
    graph.series.push_back({qpwb::Range{col, 0, col, 9, 0, 0}, "Series " + std::to_string(col)});
  }
  // A decorated graph's stream is reset only when the dictionary is full; a plain one also about
  // every 40 codes, which puts resets in mid-stream.
  graph.settings = SettingsFor(type, decorated, decorated ? 0 : 40);
  NotebookBuilder nb;
  nb.Header().Style(0x32, 3, 1).Style(0x12, 2).Style(0x42).Style(0x05).Font(0x01);
  nb.AddGraph(graph).AddSheet(DataSheet(0));
  return nb.Trailer().Eof().Bytes();
}

void ReadSeeds(Writer *w) {
  w->Notebook(GlobalNotebook(qpwb::kVersionQpw));
  w->Notebook(GlobalNotebook(qpwb::kVersionQpw6), 0x08);
  w->Notebook(GlobalNotebook(qpwb::kVersionQpw), 0x03);
  // Over 1 to 12, every pairing of seed % 3 graphs with seed % 4 as control occurs once. Seeds 4,
  // 8 and 12 have control 0 and so go to the host target as well.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    qpwb::RandomOptions options;
    options.graphs = static_cast<int>(seed % 3);
    w->Notebook(qpwb::MakeRandomNotebook(seed, options).bytes, static_cast<uint8_t>(seed % 4));
  }
  for (int type = 0; type < kGraphTypes; ++type) {
    w->Notebook(GraphNotebook(type, type % 2 == 1));
  }
  // The open has a status of its own for record 75, and another for a notebook without a sheet,
  // which the notebook after this one is for.
  NotebookBuilder refused;
  refused.Header().Record(75).AddSheet(DataSheet(0)).Eof();
  w->Notebook(refused.Bytes());
  NotebookBuilder noSheet;
  noSheet.Header().Style(0x12).Trailer(409).Eof();
  w->Notebook(noSheet.Bytes());
}

void FormatSeeds(Writer *w) {
  const char *formats[] = {
      "N0.00",          "N$#,##0.00",   "N0.0%",  "N0.00E+00",       "TMM/DD/YY",  "THH:MM:SS AMPM",
      "THH:MM",         "N0.00;(0.00)", "",       "THH:MM:SS.00",    "TDD-MON-YY", "TDD-Mon-YY",
      "TMonth D, YYYY", "TWD, MMMM DD", "TWE YY", "N\"quoted\" 0.0", "TAM",        "Tmi:ss Y"};
  ByteVector all;
  for (const char *text : formats) {
    // A body is two bytes, the text and a NUL: TAM becomes 07 00 54 41 4D 00. The length stops
    // before the literal's own NUL, so one is added by hand.
    ByteVector body = {7, 0};
    body.insert(body.end(), text, text + std::char_traits<char>::length(text));
    body.push_back(0);
    w->Write("custom_format", body);
    all.insert(all.end(), body.begin(), body.end());
  }
  // All the bodies once more, back to back, so that one input holds many records in a row.
  w->Write("custom_format", all);
}

void SettingsSeeds(Writer *w) {
  w->Write("settings", {0x80, 0x40, 0x20});  // reset then end, 9-bit codes
  for (int type : {0, 1, 2, 3, 6, 20}) {
    w->Write("settings", SettingsFor(type, true, 0));
    w->Write("settings", SettingsFor(type, false, 25));
  }
}

// The routine calls of a whole read of `notebook`.
std::vector<qpwhost::HostCall> CallsOf(const ByteVector &notebook) {
  static const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  qpwhost::MemoryFile file = qpwhost::MakeMemoryFile(notebook.data(), notebook.size());
  std::vector<qpwhost::HostCall> calls;
  qpwhost::SessionOptions options;
  // The observer adds to a local list by reference, so it must not be called once CallsOf has
  // returned.
  options.observer = [&calls](const qpwhost::HostCall &call) { calls.push_back(call); };
  qpwhost::RunSession(api, &file.host, 0, options);
  return calls;
}

// The calls come from reading built notebooks through the library, so these seeds hold whole call
// sequences in a real order, which random bytes would hardly produce.
void WriterSeeds(Writer *w) {
  w->Write("writers", qpwfuzz::EncodeWriterCalls(CallsOf(GlobalNotebook(qpwb::kVersionQpw))));
  for (int type : {0, 1, 2, 3, 5, 6, 15, 20, 22}) {
    w->Write("writers", qpwfuzz::EncodeWriterCalls(CallsOf(GraphNotebook(type, true))));
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 1;
  }
  Writer w;
  w.dir = argv[1];
  ReadSeeds(&w);
  FormatSeeds(&w);
  SettingsSeeds(&w);
  WriterSeeds(&w);
  std::printf("wrote %d seeds to %s\n", w.count, argv[1]);
  return 0;
}
