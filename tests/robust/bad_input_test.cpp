// Bad input through qpwview: each file gives a complete read or one line on
// stderr naming the file, with its exit status, and never a crash or a hang.
// (The host's own tests pin the messages of the common cases; these cover the
// rest of the kinds of bad input and cut the sample everywhere.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kDone = 0;
constexpr int kCannotRead = 2;
constexpr int kRefused = 3;
constexpr int kIncomplete = 6;

Bytes SampleBytes() {
  const std::string text = ReadFileText(QPW_SAMPLE_PATH);
  return Bytes(text.begin(), text.end());
}

// Checks the run of qpwview on `path`: one of `allowed` exit statuses, and
// either output and no message (status 0) or one line "qpwview: PATH: ...";
// no output but for a notebook the library read part of (statuses 3 and 6).
ProgramRun ExpectOutcome(const std::string &path, const std::vector<std::string> &options,
                         const std::vector<int> &allowed) {
  std::vector<std::string> args = options;
  args.push_back(path);
  const ProgramRun run = RunQpwview(args);
  SCOPED_TRACE(path);
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), run.exitCode), allowed.end())
      << "exit status " << run.exitCode << ": " << run.err;
  if (run.exitCode == kDone) {
    EXPECT_NE(run.out, "");
    EXPECT_EQ(run.err, "");
    return run;
  }
  EXPECT_EQ(run.err.rfind("qpwview: " + path + ": ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  if (run.exitCode == kIncomplete) {
    EXPECT_EQ(run.err.rfind("qpwview: " + path + ": incomplete: ", 0), 0u) << run.err;
  } else if (run.exitCode != kRefused) {
    EXPECT_EQ(run.out, "");
  }
  return run;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The start of every record of a well-framed notebook, and its end.
std::vector<size_t> RecordStarts(const Bytes &b) {
  std::vector<size_t> starts;
  size_t pos = 0;
  while (pos + 4 <= b.size()) {
    starts.push_back(pos);
    const uint16_t type = static_cast<uint16_t>(b[pos] | (b[pos + 1] << 8));
    size_t length = static_cast<size_t>(b[pos + 2] | (b[pos + 3] << 8));
    if (pos == 0) {
      length = 2;
    } else if (type == qpwb::kFixed833) {
      length = 75;
    }
    pos += 4 + length;
  }
  starts.push_back(b.size());
  return starts;
}

Bytes RandomBytes(uint32_t seed, size_t size) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t &byte : bytes) {
    byte = static_cast<uint8_t>(random());
  }
  return bytes;
}

struct BadFile {
  std::string name;
  Bytes bytes;
  std::vector<std::string> options;
  std::vector<int> allowed;
};

TEST(BadInput, EveryKindGivesOneLineOrACompleteRead) {
  const Bytes header = qpwb::NotebookBuilder().Header(qpwb::kVersionQpw).Bytes();
  const Bytes sample = SampleBytes();
  Bytes headerThenZeros = header;
  headerThenZeros.resize(1 << 20, 0);
  std::vector<BadFile> files = {
      {"one-byte", {0x00}, {}, {kCannotRead}},
      {"header-only", header, {}, {kIncomplete}},
      {"header-only-strict", header, {"--strict"}, {kCannotRead}},
      {"zeros", Bytes(1 << 20, 0), {}, {kCannotRead}},
      {"header-then-zeros", headerThenZeros, {}, {kCannotRead, kRefused, kIncomplete}},
      {"version-1001-as-1429", sample, {"--id", "1429"}, {kRefused}},
  };
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    files.push_back({"random-" + std::to_string(seed),
                     RandomBytes(seed, seed * 397),
                     {},
                     {kDone, kCannotRead, kRefused, kIncomplete}});
    Bytes framed = header;
    const Bytes rest = RandomBytes(seed + 100, seed * 211);
    framed.insert(framed.end(), rest.begin(), rest.end());
    files.push_back({"random-after-header-" + std::to_string(seed),
                     framed,
                     {},
                     {kDone, kCannotRead, kRefused, kIncomplete}});
  }
  const std::string dir = MakeTempDir();
  for (const BadFile &f : files) {
    const std::string path = dir + "/" + f.name + ".qpw";
    WriteFileBytes(path, f.bytes);
    ExpectOutcome(path, f.options, f.allowed);
  }
}

TEST(BadInput, UnreadableAndEndlessFilesGiveOneLine) {
  // A file that opens but fails every read, and an endless device.
  ExpectOutcome("/proc/self/mem", {}, {kCannotRead});
  ExpectOutcome("/dev/zero", {}, {kCannotRead});
  if (geteuid() != 0) {
    // Without the permission to read (root reads any file).
    const std::string path = MakeTempDir() + "/locked.qpw";
    WriteFileBytes(path, SampleBytes());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ExpectOutcome(path, {}, {kCannotRead});
  }
}

TEST(BadInput, TheSampleCutAtEveryRecordBoundaryAndInsideEveryRecord) {
  const Bytes sample = SampleBytes();
  const std::vector<size_t> starts = RecordStarts(sample);
  ASSERT_EQ(starts.back(), sample.size());
  ASSERT_GT(starts.size(), 100u);
  std::vector<size_t> cuts;
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    cuts.push_back(starts[i]);
    cuts.push_back(starts[i] + (starts[i + 1] - starts[i]) / 2);
  }
  // A cut notebook gives what the library reads of it (a record cut through
  // reads on as the end of the file gives it); cut right before its
  // end-of-file record, the sample gives every cell of the whole one.
  const std::string path = MakeTempDir() + "/cut.qpw";
  WriteFileBytes(path, sample);
  const std::vector<std::string> whole = Lines(RunQpwview({"--format", "cells", path}).out);
  const std::set<std::string> cells(whole.begin(), whole.end());
  size_t kept = 0;
  for (const size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFileBytes(path, Bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(cut)));
    ExpectOutcome(path, {"--strict"}, {kCannotRead});
    const ProgramRun json =
        ExpectOutcome(path, {"--format", "json"}, {kCannotRead, kRefused, kIncomplete});
    if (json.exitCode == kIncomplete) {
      EXPECT_NE(json.out.find("\n  \"complete\": false,\n  \"incomplete\": "), std::string::npos);
      EXPECT_EQ(json.out.substr(json.out.size() - 4), "\"\n}\n");
    }
    const ProgramRun run =
        ExpectOutcome(path, {"--format", "cells"}, {kCannotRead, kRefused, kIncomplete});
    size_t same = 0;
    for (const std::string &line : Lines(run.out)) {
      same += cells.count(line);
    }
    kept = std::max(kept, same);
  }
  EXPECT_EQ(kept, whole.size());
}

}  // namespace
}  // namespace qpwhost
