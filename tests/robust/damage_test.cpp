// Damaged notebooks through every form of qpwview and the resume check: a
// seeded generator damages the builder's notebooks and the sample (bytes
// flipped, record lengths set to 0xFFFF, 0x0000 and 0x8000, bytes inserted,
// cuts at every record boundary), and every run must end, within a memory
// cap, in exit 0, an incomplete notebook (6) or one line naming the file.
#include "builder/damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Bytes = std::vector<uint8_t>;

#ifdef QPW_SANITIZED
// The sanitizers' own memory (shadow, quarantine) counts in the resident size.
constexpr unsigned kMemoryMb = 1024;
#else
constexpr unsigned kMemoryMb = 256;
#endif
constexpr unsigned kSeconds = 120;

const std::vector<std::vector<std::string>> kForms = {
    {"--format", "text"},  {"--format", "csv"},  {"--format", "json"},
    {"--format", "cells"}, {"--format", "html"}, {"--check-resume"},
#ifdef QPW_HAVE_XLSX
    {"--xlsx", "-"},  // the graphs' PNG pictures too
#endif
};

void ExpectSound(const std::string &path, const std::vector<std::string> &form) {
  std::vector<std::string> args = form;
  args.push_back(path);
  const ProgramRun run = RunQpwviewCapped(args, kMemoryMb, kSeconds);
  SCOPED_TRACE(form.back());
  ASSERT_NE(run.exitCode, -1) << "crashed, was killed or hung: " << run.err;
  // Notes (stdout holds the first sheet of several; bytes the code page does
  // not define; values the workbook holds otherwise), then the error if any:
  // each a line naming the file.
  for (size_t at = 0; at < run.err.size(); at = run.err.find('\n', at) + 1) {
    EXPECT_EQ(run.err.compare(at, 10 + path.size(), "qpwview: " + path + ":"), 0) << run.err;
  }
  if (run.exitCode != 0) {
    EXPECT_TRUE(run.exitCode == 2 || run.exitCode == 3 || run.exitCode == 6) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\n') << run.err;
  }
}

std::vector<Bytes> Originals() {
  std::vector<Bytes> notebooks;
  const std::string sample = ReadFileText(QPW_SAMPLE_PATH);
  notebooks.emplace_back(sample.begin(), sample.end());
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    qpwb::RandomOptions options;
    options.graphs = static_cast<int>(seed % 3);
    notebooks.push_back(qpwb::MakeRandomNotebook(seed, options).bytes);
  }
  return notebooks;
}

TEST(Damage, EveryDamagedNotebookInEveryForm) {
  const std::string path = MakeTempDir() + "/damaged.qpw";
  uint32_t seed = 1;
  for (const Bytes &original : Originals()) {
    for (const Bytes &damaged : qpwb::Damage(original, seed++)) {
      WriteFileBytes(path, damaged);
      SCOPED_TRACE("seed " + std::to_string(seed - 1));
      for (const auto &form : kForms) {
        ExpectSound(path, form);
      }
    }
  }
}

TEST(Damage, ASmallNotebookCutAtEveryRecordBoundary) {
  qpwb::RandomOptions options;
  options.maxSheets = 2;
  options.maxColumns = 3;
  options.maxRows = 5;
  options.graphs = 1;
  const Bytes small = qpwb::MakeRandomNotebook(9, options).bytes;
  const std::string path = MakeTempDir() + "/cut.qpw";
  for (const size_t cut : qpwb::RecordStarts(small)) {
    WriteFileBytes(path, Bytes(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(cut)));
    SCOPED_TRACE("cut at " + std::to_string(cut));
    for (const auto &form : kForms) {
      ExpectSound(path, form);
    }
  }
}

}  // namespace
}  // namespace qpwhost
